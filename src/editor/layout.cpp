/*
 * Holds the segment captions; entry i belongs to rectangle i of its row, so reordering one without
 * the other mislabels a choice.
 */
#include "editor/layout.h"

namespace korven::editor {

const char* const kMonitorLabels[3] = {"AUDIO", "DELTA", "SUST"};
const char* const kSpeedLabels[3] = {"FAST", "MED", "SLOW"};
const char* const kFocusLabels[4] = {"WIDE", "LOW", "MID", "HIGH"};
const char* const kModeLabels[3] = {"MAIN", "CENTER", "STEREO"};
const char* const kPunchLabels[3] = {"1x STD", "2x PUNCH", "4x BRUTAL"};
const char* const kHarmonicsLabels[4] = {"CLEAN", "TAPE", "TUBE", "CLIP"};

}  // namespace korven::editor
