#include "format/vst2/thread_texts.h"

#include <unordered_set>

#include "platform/fault_guard.h"

namespace korven {
namespace {

// The stores alive now; a thread that ends drops its texts from each. Never destroyed,
// as a thread may end after the library's statics are gone.
struct LiveStores {
    std::mutex mutex;
    std::unordered_set<ThreadTexts*> stores;
};

LiveStores& live() {
    static LiveStores* const stores = new LiveStores;
    return *stores;
}

// A thread-local object whose destructor runs as its thread ends, once the thread has
// kept a text anywhere. It holds nothing and its destructor reads nothing of itself:
// with MinGW's emulated thread-local storage a thread's storage may be freed before the
// destructors run, so the thread is known by its system id instead.
struct ThreadEnd {
    void arm() {}
    ~ThreadEnd() {
        const uint64_t self = platform::currentThreadId();
        LiveStores& all = live();
        const std::lock_guard<std::mutex> lock(all.mutex);
        for (ThreadTexts* store : all.stores) store->forget(self);
    }
};

thread_local ThreadEnd tThreadEnd;

}  // namespace

ThreadTexts::ThreadTexts() {
    LiveStores& all = live();
    const std::lock_guard<std::mutex> lock(all.mutex);
    all.stores.insert(this);
}

ThreadTexts::~ThreadTexts() {
    LiveStores& all = live();
    const std::lock_guard<std::mutex> lock(all.mutex);
    all.stores.erase(this);
}

const std::string& ThreadTexts::keep(std::string text) {
    tThreadEnd.arm();  // the first use in a thread sets its destructor to run at the end
    const std::lock_guard<std::mutex> lock(mutex_);
    std::string& kept = texts_[platform::currentThreadId()];
    kept = std::move(text);
    return kept;
}

size_t ThreadTexts::count() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return texts_.size();
}

void ThreadTexts::forget(uint64_t thread) {
    const std::lock_guard<std::mutex> lock(mutex_);
    texts_.erase(thread);
}

}  // namespace korven
