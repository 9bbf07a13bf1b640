// The editor's geometry is given on a canvas of this size in base units; painting scales
// it to the client size, and an editor at full size has exactly this many pixels.
#pragma once

namespace korven {

constexpr int kBaseWidth = 1140;
constexpr int kBaseHeight = 700;

}  // namespace korven
