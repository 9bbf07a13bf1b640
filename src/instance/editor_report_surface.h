// The diagnostic report's view of the editor window it was clicked in: the frame the
// editor last composed, the window's clipboard and its confirmation box.
#pragma once

#include "editor/editor_host.h"
#include "editor/editor_state.h"
#include "feedback/report_surface.h"

namespace korven {

class EditorReportSurface : public feedback::ReportSurface {
public:
    EditorReportSurface(editor::EditorHost& host, const editor::EditorState& state) : host_(host), state_(state) {}

    bool framePixels(feedback::BottomUpBgrImage& image) override;
    bool copyTextToClipboard(const std::string& text) override;
    void confirm(const std::string& text, const std::string& caption, feedback::ConfirmDone done) override;
    void restoreFocus() override;

private:
    editor::EditorHost& host_;
    const editor::EditorState& state_;
};

}  // namespace korven
