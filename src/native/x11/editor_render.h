// Off-screen renders of the editor's picture (Linux, Cairo): the static layer and one
// frame at a given client size, as 0xAARRGGBB pixels and optionally a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace korven::editor {
class EditorPort;
}

namespace korven::platform {

bool renderEditorImage(editor::EditorPort& plugin, int width, int height, std::vector<uint32_t>& pixels,
                       const std::string& pngPath = {});

}  // namespace korven::platform
