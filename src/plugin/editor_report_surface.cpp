/*
 * Supplies the diagnostic report with what it needs from an open editor: frame pixels, the
 * clipboard, a yes/no question and keyboard focus. Results are turned into the report's own types.
 */
#include "plugin/editor_report_surface.h"

#include <cstdint>
#include <vector>

#include "editor/editor_view.h"
#include "feedback/bitmap_file.h"
#include "platform/confirmation_box.h"

namespace korven {

bool EditorReportSurface::framePixels(feedback::BottomUpBgrImage& image) {
    std::vector<uint32_t> argb;
    int width = 0, height = 0;
    // A buffer shorter than width times height is refused, so the conversion cannot read past its
    // end.
    if (!editor::readFramePixels(state_, argb, width, height) || argb.size() < static_cast<size_t>(width) * height) {
        return false;
    }
    image = feedback::bottomUpBgrFromArgb(argb.data(), width, height);
    return image.width > 0;
}

bool EditorReportSurface::copyTextToClipboard(const std::string& text) { return host_.setClipboardText(text); }

feedback::ConfirmAnswer EditorReportSurface::confirm(const std::string& text, const std::string& caption) {
    switch (host_.messageBox(text, caption, editor::MessageBoxKind::Confirmation)) {
        case editor::kAnswerYes: return feedback::ConfirmAnswer::Yes;
        // Zero stays apart from No, so the caller can tell a missing answer from a refusal.
        case 0: return feedback::ConfirmAnswer::NotAvailable;
        default: return feedback::ConfirmAnswer::No;
    }
}

void EditorReportSurface::restoreFocus() { platform::focusTopLevelAncestor(host_.window()); }

}  // namespace korven
