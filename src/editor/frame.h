// The editor's picture: the unchanging layer and the per-frame content on top of it.
#pragma once

#include <string>

#include "editor/canvas.h"
#include "editor/layout.h"

namespace korven {
struct PluginInstance;
}

namespace korven::editor {

void drawStaticLayer(Canvas& c);
void drawFrame(Canvas& c, PluginInstance& inst);

// Pieces of the frame, in drawing order.
void drawHeader(Canvas& c, PluginInstance& inst);
void drawPanelControls(Canvas& c, PluginInstance& inst);
void drawFooter(Canvas& c, const PluginInstance& inst);
void drawShieldOverlay(Canvas& c);

// The part of a cx x cy frame a paint copies to the window: the invalid rectangle cut
// to the client area, or the whole client area when nothing of it is left.
Rect frameCopyRect(Rect invalid, int cx, int cy);

std::u16string presetButtonText(const PluginInstance& inst);
std::string statusLineText(const PluginInstance& inst);

}  // namespace korven::editor
