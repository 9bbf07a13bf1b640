// Developer mode: only in a build configured with a developer folder, and only while that
// folder is the user's alone (platform::isPrivateFolder). It moves the reports into its
// feedback_inbox and adds the local dashboard.
#pragma once

#include <string>

namespace korven::feedback {

// The build's developer folder; empty (no developer mode) unless the build sets one.
const char* developerDirectory();

// The absolute path of the interpreter that runs the dashboard; empty: no dashboard.
const char* developerPython();

}  // namespace korven::feedback
