// One LV2 UI instance: the plug-in's own editor, opened inside the host's window on the
// instance the UI was made for, and the link through which the editor's changes reach
// the host's ports. Every call comes on the host's UI thread.
#pragma once

#include <lv2/ui/ui.h>

#include <cstdint>

#include "format/lv2/lv2_ui_link.h"
#include "format/lv2/ui_features.h"

namespace korven::lv2 {

class Lv2Plugin;

class Lv2Editor final : public Lv2UiLink {
public:
    Lv2Editor(Lv2Plugin& plugin, LV2UI_Write_Function write, LV2UI_Controller controller, const UiFeatures& features);
    ~Lv2Editor() override;  // detaches and closes
    Lv2Editor(const Lv2Editor&) = delete;
    Lv2Editor& operator=(const Lv2Editor&) = delete;

    // Attaches the link and opens the editor; false (nothing attached, nothing open) when
    // the window could not be made. widget: the editor's X11 window id.
    bool open(LV2UI_Widget* widget);

    // ui:idleInterface: 0 while the window is open, 1 once it is gone.
    int idle();
    // A port's value changed on the host's side: run() applies it; the editor shows it now.
    void portEvent(uint32_t port, uint32_t size, uint32_t format);
    // The host's resize: the editor's full and compact sizes only; 0 when taken.
    int hostResize(int width, int height);

    // Lv2UiLink.
    void portWritten(uint32_t index, float realValue) override;
    void touch(uint32_t index, bool grabbed) override;
    void resize(int width, int height) override;

private:
    Lv2Plugin& plugin_;
    LV2UI_Write_Function write_;
    LV2UI_Controller controller_;
    UiFeatures features_;
    bool attached_ = false;
};

}  // namespace korven::lv2
