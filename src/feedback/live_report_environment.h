// The report environment of the running plug-in: the shell's folder, the build's
// developer directory, the clock, the settings file, the submission worker and the
// desktop's launchers.
#pragma once

#include "feedback/diagnostic_report.h"

namespace korven::feedback {

ReportEnvironment liveReportEnvironment();

}  // namespace korven::feedback
