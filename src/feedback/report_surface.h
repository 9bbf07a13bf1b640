// What a report needs from the window it was asked from: the last painted frame, the
// clipboard, a Yes/No box and the focus afterwards.
#pragma once

#include <functional>
#include <string>

#include "feedback/bitmap_file.h"

namespace korven::feedback {

enum class ConfirmAnswer { Yes, No, NotAvailable };

class ReportSurface;
// The box's answer, with the surface of its window at the time it answers.
using ConfirmDone = std::function<void(ReportSurface& surface, ConfirmAnswer answer)>;

class ReportSurface {
public:
    virtual ~ReportSurface() = default;

    // The editor's frame buffer as last painted; false when nothing has been painted.
    virtual bool framePixels(BottomUpBgrImage& image) = 0;

    virtual bool copyTextToClipboard(const std::string& text) = 0;

    // Text and caption in UTF-8. Where the window system has a modal loop that also runs
    // the host's events (Win32) the box is modal to the window and answers before the
    // call returns; where it has none (X11) it answers from a later event, or never when
    // the window closes first.
    virtual void confirm(const std::string& text, const std::string& caption, ConfirmDone done) = 0;

    // The window's top-level ancestor takes the keyboard focus.
    virtual void restoreFocus() = 0;
};

}  // namespace korven::feedback
