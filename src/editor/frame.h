// The editor's picture: the unchanging layer and the per-frame content on top of it.
#pragma once

#include <string>

#include "draw/canvas.h"
#include "editor/layout.h"

namespace korven::editor {

class EditorPort;

void drawStaticLayer(draw::Canvas& c);
void drawFrame(draw::Canvas& c, EditorPort& plugin);

// Pieces of the frame, in drawing order.
void drawHeader(draw::Canvas& c, EditorPort& plugin);
void drawPanelControls(draw::Canvas& c, EditorPort& plugin);
void drawFooter(draw::Canvas& c, const EditorPort& plugin);
void drawShieldOverlay(draw::Canvas& c);

// The part of a cx x cy frame a paint copies to the window: the invalid rectangle cut
// to the client area, or the whole client area when nothing of it is left.
Rect frameCopyRect(Rect invalid, int cx, int cy);

std::u16string presetButtonText(const EditorPort& plugin);
std::string statusLineText(const EditorPort& plugin);

}  // namespace korven::editor
