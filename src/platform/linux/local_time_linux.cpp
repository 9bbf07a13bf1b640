// Local time for the fault log without localtime_r: that takes a lock in the C library,
// and a fault can arrive while another thread holds it. The zone's offsets are taken
// ahead of time, with the instants where they change, and a fault only looks them up.
#include <time.h>

#include <atomic>
#include <climits>
#include <mutex>

#include "platform/fault_guard.h"

namespace korven::platform {
namespace {

constexpr int64_t kStepSeconds = 6 * 3600;  // zones change at most a few times a year
constexpr int64_t kSpanSeconds = 400 * 86400;
constexpr int kMaxSpans = 16;

// Offset offsets[i] holds from starts[i] on; starts[0] is the distant past.
struct ZoneTable {
    int count;
    int64_t starts[kMaxSpans];
    int32_t offsets[kMaxSpans];
};

// Two tables: a new one is filled while a handler may still read the published one.
ZoneTable gTables[2];
std::atomic<int> gPublished{-1};
std::mutex gPrepareMutex;

int32_t offsetAt(int64_t instant) {
    const time_t t = static_cast<time_t>(instant);
    struct tm local {};
    if (localtime_r(&t, &local) == nullptr) return 0;
    return static_cast<int32_t>(local.tm_gmtoff);
}

// The first second of (before, after] whose offset is not `old`.
int64_t changeBetween(int64_t before, int64_t after, int32_t old) {
    while (after - before > 1) {
        const int64_t middle = before + (after - before) / 2;
        if (offsetAt(middle) == old) {
            before = middle;
        } else {
            after = middle;
        }
    }
    return after;
}

// Days since 1970-01-01 to a civil date (proleptic Gregorian).
void civilFromDays(int64_t days, int& year, int& month, int& day) {
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t monthIndex = (5 * dayOfYear + 2) / 153;
    day = static_cast<int>(dayOfYear - (153 * monthIndex + 2) / 5 + 1);
    month = static_cast<int>(monthIndex < 10 ? monthIndex + 3 : monthIndex - 9);
    year = static_cast<int>(yearOfEra + era * 400 + (month <= 2 ? 1 : 0));
}

// At load, so that even the first fault of the process finds the offsets ready.
__attribute__((constructor)) void prepareAtLoad() { prepareLocalTime(static_cast<int64_t>(::time(nullptr))); }

}  // namespace

void prepareLocalTime(int64_t fromUnixSeconds) {
    std::lock_guard<std::mutex> lock(gPrepareMutex);
    tzset();
    const int published = gPublished.load(std::memory_order_relaxed);
    ZoneTable& table = gTables[published == 0 ? 1 : 0];
    int64_t at = fromUnixSeconds - kStepSeconds;
    table.count = 1;
    table.starts[0] = INT64_MIN;
    table.offsets[0] = offsetAt(at);
    for (; at < fromUnixSeconds + kSpanSeconds && table.count < kMaxSpans; at += kStepSeconds) {
        const int32_t old = table.offsets[table.count - 1];
        const int32_t next = offsetAt(at + kStepSeconds);
        if (next == old) continue;
        table.starts[table.count] = changeBetween(at, at + kStepSeconds, old);
        table.offsets[table.count] = next;
        ++table.count;
    }
    gPublished.store(published == 0 ? 1 : 0, std::memory_order_release);
}

void localTimeAt(int64_t unixSeconds, LocalTime& time) {
    int32_t offset = 0;
    const int published = gPublished.load(std::memory_order_acquire);
    if (published >= 0) {
        const ZoneTable& table = gTables[published];
        for (int i = 0; i < table.count && table.starts[i] <= unixSeconds; ++i) offset = table.offsets[i];
    }
    const int64_t local = unixSeconds + offset;
    const int64_t days = (local >= 0 ? local : local - 86399) / 86400;
    const int64_t secondOfDay = local - days * 86400;
    civilFromDays(days, time.year, time.month, time.day);
    time.hour = static_cast<int>(secondOfDay / 3600);
    time.minute = static_cast<int>(secondOfDay / 60 % 60);
    time.second = static_cast<int>(secondOfDay % 60);
}

void localTimeNow(LocalTime& time) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    localTimeAt(static_cast<int64_t>(now.tv_sec), time);
}

}  // namespace korven::platform
