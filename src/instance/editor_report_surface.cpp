/*
 * Gives the feedback code a view of the open editor: its pixels, the clipboard, a confirmation box
 * and the focus. It works through references to an editor host and its state.
 */
#include "instance/editor_report_surface.h"

#include <cstdint>
#include <vector>

#include "editor/editor_view.h"
#include "feedback/bitmap_file.h"
#include "platform/confirmation_box.h"

namespace korven {

bool EditorReportSurface::framePixels(feedback::BottomUpBgrImage& image) {
    std::vector<uint32_t> argb;
    int width = 0, height = 0;
    // The cast to size_t makes the product unsigned and wide, so large dimensions cannot overflow
    // int. A buffer shorter than width times height is refused before the conversion reads it.
    if (!editor::readFramePixels(state_, argb, width, height) || argb.size() < static_cast<size_t>(width) * height) {
        return false;
    }
    image = feedback::bottomUpBgrFromArgb(argb.data(), width, height);
    // An image of width 0 counts as a failed conversion.
    return image.width > 0;
}

bool EditorReportSurface::copyTextToClipboard(const std::string& text) { return host_.setClipboardText(text); }

void EditorReportSurface::confirm(const std::string& text, const std::string& caption, feedback::ConfirmDone done) {
    // The box never answers after the editor closed, so its state is still there then.
    const editor::EditorState* state = &state_;
    host_.showMessageBox(text, caption, editor::MessageBoxKind::Confirmation,
                         [state, done = std::move(done)](editor::EditorHost& host, int answer) {
                             // A fresh surface is built for the answer, since the one that asked
                             // may be gone; hence the lambda captures the state's address and not
                             // this.
                             EditorReportSurface window(host, *state);
                             done(window, answer == editor::kAnswerYes ? feedback::ConfirmAnswer::Yes
                                          : answer == 0                ? feedback::ConfirmAnswer::NotAvailable
                                                                       : feedback::ConfirmAnswer::No);
                         });
}

void EditorReportSurface::restoreFocus() { platform::focusTopLevelAncestor(host_.window()); }

}  // namespace korven
