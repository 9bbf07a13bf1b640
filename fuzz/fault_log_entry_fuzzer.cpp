// The fault-log formatter with any time, component, code, address, thread and buffer
// size: the entry is exactly what printf makes of the log format, or nothing when it
// does not fit; it never writes past the buffer it was given.
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "fuzz_plugin.h"
#include "shield/exception_names.h"
#include "shield/fault_log.h"

using namespace korven::fuzz;

namespace {

// Takes the next bytes of the input and advances both references. When fewer bytes remain than T
// needs, the rest of the value stays zero, so a short or empty input still yields a defined value
// for every field.
template <class T>
T take(const uint8_t*& data, size_t& size) {
    T value{};
    const size_t n = std::min(sizeof value, size);
    std::memcpy(&value, data, n);
    data += n;
    size -= n;
    return value;
}

// Builds the reference text with the C library, apart from the formatter under test. Negative time
// fields are widened to 64 bits with their sign before printing, so -1 appears as
// 18446744073709551615; the 02 and 04 widths are minimums and cut nothing.
std::string expectedEntry(const korven::platform::LocalTime& t, const char* component, uint32_t code,
                          const void* address, uint64_t thread, const char* end) {
    auto u = [](int v) { return static_cast<unsigned long long>(static_cast<uint64_t>(v)); };
    char* text = nullptr;
    // asprintf allocates as much as the text needs, so a long component name is never truncated in
    // the reference. The last two line ends close the Action line and leave an empty line after
    // the entry.
    const int length = asprintf(&text,
                  "[%04llu-%02llu-%02llu %02llu:%02llu:%02llu] [KORVEN HOST SHIELD ACTIVE]%s"
                  "  Plugin:    KorvenTransientShaper%s"
                  "  Component: %s%s"
                  "  Exception: %s%s"
                  "  Address:   0x%016" PRIXPTR "%s"
                  "  Thread ID: %" PRIu64 " (0x%" PRIX64 ")%s"
                  "  Action:    DAW SHIELDED. Auto-bypassed cleanly without host crash.%s%s",
                  u(t.year), u(t.month), u(t.day), u(t.hour), u(t.minute), u(t.second), end, end,
                  component ? component : "Unknown", end, korven::shield::exceptionText(code), end,
                  reinterpret_cast<uintptr_t>(address), end, thread, thread, end, end, end);
    std::string entry = length >= 0 ? std::string(text, static_cast<size_t>(length)) : std::string();
    std::free(text);
    return entry;
}

}  // namespace

// The order of the take calls is the input layout: with 8-byte pointers the fixed fields use 32
// bytes, and whatever follows is the component name. Reordering them changes the meaning of inputs
// already saved.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    korven::platform::LocalTime time;
    time.year = take<int>(data, size);
    // A signed byte gives -128 to 127, so months, days and clock fields far outside the calendar
    // are tried too.
    time.month = take<int8_t>(data, size);
    time.day = take<int8_t>(data, size);
    time.hour = take<int8_t>(data, size);
    time.minute = take<int8_t>(data, size);
    time.second = take<int8_t>(data, size);
    const uint32_t code = take<uint32_t>(data, size);
    const void* address = reinterpret_cast<const void*>(take<uintptr_t>(data, size));
    const uint64_t thread = take<uint64_t>(data, size);
    const uint8_t flags = take<uint8_t>(data, size);
    // Capacities run from 0 to 1199, so the same fields can meet buffers that are too small as
    // well as ones with room to spare.
    const size_t capacity = take<uint16_t>(data, size) % 1200;
    const char* lineEnd = (flags & 1) ? "\r\n" : "\n";
    std::string component(reinterpret_cast<const char*>(data), size);
    // Cut at the first NUL, where a C string ends; without one, find returns npos and the whole
    // remainder is kept.
    component = component.substr(0, component.find('\0'));
    const char* componentText = (flags & 2) ? nullptr : component.c_str();

    // Exactly `capacity` bytes, so a write past them is caught.
    std::unique_ptr<char[]> out(new char[capacity == 0 ? 1 : capacity]);
    const size_t length = korven::shield::formatShieldLogEntry(capacity == 0 ? nullptr : out.get(), capacity, time,
                                                               componentText, code, address, thread, lineEnd);
    const std::string expected = expectedEntry(time, componentText, code, address, thread, lineEnd);
    // The extra byte is the terminating NUL: a 400-character entry needs a capacity of 401 and
    // must give 0 at 400. The length is compared first, so memcmp runs only over bytes known to
    // lie within the buffer, and it checks the NUL as well.
    if (expected.size() + 1 <= capacity) {
        require(length == expected.size() && std::memcmp(out.get(), expected.c_str(), length + 1) == 0,
                "the entry differs from the log format:\n" + expected);
    } else {
        require(length == 0, "an entry that does not fit gave " + std::to_string(length) + " bytes");
    }
    return 0;
}
