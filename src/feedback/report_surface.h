// What a report needs from the window it was asked from: the last painted frame, the
// clipboard, a modal Yes/No box and the focus afterwards.
#pragma once

#include <string>

#include "feedback/bitmap_file.h"

namespace korven::feedback {

enum class ConfirmAnswer { Yes, No, NotAvailable };

class ReportSurface {
public:
    virtual ~ReportSurface() = default;

    // The editor's frame buffer as last painted; false when nothing has been painted.
    virtual bool framePixels(BottomUpBgrImage& image) = 0;

    virtual bool copyTextToClipboard(const std::string& text) = 0;

    // Text and caption in UTF-8; the box is modal to the window.
    virtual ConfirmAnswer confirm(const std::string& text, const std::string& caption) = 0;

    // The window's top-level ancestor takes the keyboard focus.
    virtual void restoreFocus() = 0;
};

}  // namespace korven::feedback
