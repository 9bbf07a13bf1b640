// Counts the drawing requests another client sends to the X server, through the
// server's RECORD extension: what an editor really draws, seen from outside it.
#pragma once

#include <X11/Xlib.h>

#include <vector>

namespace korven::x11test {

class X11DrawRecorder {
public:
    // Records the client that owns window (any resource id of it will do).
    explicit X11DrawRecorder(Window window);
    ~X11DrawRecorder();
    X11DrawRecorder(const X11DrawRecorder&) = delete;
    X11DrawRecorder& operator=(const X11DrawRecorder&) = delete;

    bool recording() const { return data_ != nullptr; }
    // Drawing requests (core image and copy requests, RENDER, MIT-SHM) recorded since the
    // last call, once the server has sent nothing more for a while.
    int take();

private:
    static void intercept(char* self, void* data);
    Display* control_ = nullptr;
    Display* data_ = nullptr;
    unsigned long context_ = 0;
    std::vector<int> drawingMajors_;
    int count_ = 0;
    int seen_ = 0;  // every request recorded, drawing or not
};

}  // namespace korven::x11test
