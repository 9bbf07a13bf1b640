/*
 * Derives the window size from the base size and one scale, and changes mode, scale and size in
 * the editor state together so they agree.
 */
#include "editor/compact_size.h"

#include "common/base_size.h"
#include "editor/editor_host.h"
#include "editor/editor_port.h"
#include "editor/editor_state.h"

namespace korven::editor {

namespace {

constexpr float scaleOf(bool compact) { return compact ? 0.8f : 1.0f; }

}  // namespace

// Adding 0.5 before the cast rounds to the nearest pixel: a base of 333 at 0.8 gives 266.9, cut to
// 266.
int editorWidth(bool compact) { return static_cast<int>(scaleOf(compact) * static_cast<float>(kBaseWidth) + 0.5f); }

int editorHeight(bool compact) { return static_cast<int>(scaleOf(compact) * static_cast<float>(kBaseHeight) + 0.5f); }

// The state is written before the window resizes, so code run by the resize reads the new size; a
// null host changes the state alone.
void setCompactSize(EditorPort& plugin, EditorHost* host, bool compact) {
    EditorState& ed = plugin.editorState();
    ed.compactMode = compact;
    ed.uiScale = scaleOf(compact);
    ed.size = {editorWidth(compact), editorHeight(compact)};
    if (host) host->resizeWindow(ed.size.width, ed.size.height);
}

// The size is read after the set, so the request carries the new one, even with a null host.
void toggleCompactSize(EditorPort& plugin, EditorHost* host) {
    setCompactSize(plugin, host, !plugin.editorState().compactMode);
    const EditorSize size = plugin.editorState().size;
    plugin.requestHostResize(size.width, size.height);
}

}  // namespace korven::editor
