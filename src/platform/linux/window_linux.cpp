#include <algorithm>
#include <mutex>
#include <vector>

#include "platform/linux/repaint_marks.h"
#include "platform/native_window.h"

namespace korven::platform {
namespace {

// Never destroyed: a host may close an instance while the library's statics go.
std::mutex& marksLock() {
    static std::mutex& lock = *new std::mutex;
    return lock;
}
std::vector<RepaintMark*>& marks() {
    static std::vector<RepaintMark*>& live = *new std::vector<RepaintMark*>;
    return live;
}

}  // namespace

void registerRepaintMark(RepaintMark& mark) {
    std::lock_guard<std::mutex> guard(marksLock());
    marks().push_back(&mark);
}

void unregisterRepaintMark(RepaintMark& mark) {
    std::lock_guard<std::mutex> guard(marksLock());
    auto& live = marks();
    live.erase(std::remove(live.begin(), live.end(), &mark), live.end());
}

// Any thread: marks the window; it paints at its next idle call.
bool invalidateWindow(NativeWindow window) {
    if (window == nullptr) return false;
    std::lock_guard<std::mutex> guard(marksLock());
    for (RepaintMark* mark : marks()) {
        if (handleOf(*mark) != window) continue;
        mark->wanted.store(true, std::memory_order_release);
        return true;
    }
    return false;
}

RepaintMark* findRepaintMark(NativeWindow handle) {
    if (handle == nullptr) return nullptr;
    std::lock_guard<std::mutex> guard(marksLock());
    for (RepaintMark* mark : marks())
        if (handleOf(*mark) == handle) return mark;
    return nullptr;
}

bool copyTextToEditorClipboard(NativeWindow handle, const std::string& text) {
    // Only the window's own thread gets here, and only it destroys the window.
    RepaintMark* target = findRepaintMark(handle);
    return target != nullptr && target->copyText(text);
}

}  // namespace korven::platform
