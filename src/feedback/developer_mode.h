// Developer mode: on when the developer directory (a build setting) exists. It moves the
// reports into its feedback_inbox and adds the local dashboard.
#pragma once

#include <string>

namespace korven::feedback {

// The build's developer directory, e.g. D:\KorvenAudioDev.
const char* developerDirectory();

}  // namespace korven::feedback
