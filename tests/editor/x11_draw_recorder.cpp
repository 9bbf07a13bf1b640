/*
 * Two connections share the work: one sets up and ends the RECORD context, the other carries the
 * recorded requests back. Nothing is counted in the background: the callback runs, on the caller's
 * thread, when replies are processed in take() or the destructor. A null data connection marks a
 * recorder that could not start, and take() then answers -1.
 */
#include "x11_draw_recorder.h"

#include <X11/Xproto.h>
#include <X11/extensions/record.h>

#include <algorithm>
#include <chrono>
#include <thread>

namespace korven::x11test {

X11DrawRecorder::X11DrawRecorder(Window window) {
    control_ = XOpenDisplay(nullptr);
    data_ = XOpenDisplay(nullptr);
    int major = 0, minor = 0;
    if (control_ == nullptr || data_ == nullptr || !XRecordQueryVersion(control_, &major, &minor)) {
        if (data_) XCloseDisplay(data_);
        data_ = nullptr;
        return;
    }
    // Extension opcodes are assigned by the server at run time, so they are looked up; an
    // extension the server lacks is left out.
    drawingMajors_ = {X_CopyArea, X_PolyFillRectangle, X_PutImage, X_CopyPlane};
    for (const char* extension : {"RENDER", "MIT-SHM"}) {
        int opcode = 0, event = 0, error = 0;
        if (XQueryExtension(control_, extension, &opcode, &event, &error)) drawingMajors_.push_back(opcode);
    }
    XRecordRange* range = XRecordAllocRange();
    // Core majors run from 1 to 127 and extension majors from 128 to 255, so the range takes in
    // every request and the callback picks out the drawing ones.
    range->core_requests.first = 1;
    range->core_requests.last = 127;
    range->ext_requests.ext_major.first = 128;
    range->ext_requests.ext_major.last = 255;
    range->ext_requests.ext_minor.first = 0;
    range->ext_requests.ext_minor.last = 255;
    XRecordClientSpec client = window;
    context_ = XRecordCreateContext(control_, 0, &client, 1, &range, 1);
    XFree(range);
    // The server must know the context before the other connection names it, as requests on
    // separate connections have no order between them.
    XSync(control_, False);
    if (context_ == 0 ||
        !XRecordEnableContextAsync(data_, context_, reinterpret_cast<XRecordInterceptProc>(&intercept),
                                   reinterpret_cast<XPointer>(this))) {
        XCloseDisplay(data_);
        data_ = nullptr;
    }
}

X11DrawRecorder::~X11DrawRecorder() {
    if (control_ != nullptr && context_ != 0) {
        // Disabling goes through the control connection because the data connection is taken up by
        // the recording.
        XRecordDisableContext(control_, context_);
        XSync(control_, False);
        if (data_ != nullptr) XRecordProcessReplies(data_);
        XRecordFreeContext(control_, context_);
        XSync(control_, False);
    }
    if (data_ != nullptr) XCloseDisplay(data_);
    if (control_ != nullptr) XCloseDisplay(control_);
}

void X11DrawRecorder::intercept(char* self, void* raw) {
    auto* recorder = reinterpret_cast<X11DrawRecorder*>(self);
    auto* data = static_cast<XRecordInterceptData*>(raw);
    if (data->category == XRecordFromClient && data->data_len > 0) {
        ++recorder->seen_;
        // The first byte of an X request is its major opcode.
        const int major = data->data[0];
        const auto& majors = recorder->drawingMajors_;
        if (std::find(majors.begin(), majors.end(), major) != majors.end()) ++recorder->count_;
    }
    XRecordFreeData(data);
}

int X11DrawRecorder::take() {
    if (data_ == nullptr) return -1;
    // Until 150 ms pass with nothing new (the server sends what it recorded as it goes);
    // five seconds at most.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto quietSince = std::chrono::steady_clock::now();
    int lastSeen = seen_;
    while (std::chrono::steady_clock::now() < end) {
        XRecordProcessReplies(data_);
        const auto now = std::chrono::steady_clock::now();
        // Requests that draw nothing also restart the quiet period: one arriving after 140 ms
        // means another 150 ms of waiting.
        if (seen_ != lastSeen) {
            lastSeen = seen_;
            quietSince = now;
        } else if (now - quietSince > std::chrono::milliseconds(150)) {
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    const int drawn = count_;
    count_ = 0;
    return drawn;
}

}  // namespace korven::x11test
