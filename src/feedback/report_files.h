// How a report's files get their names and their bytes: a report never replaces another
// (two in the same second take the next free name) and nothing is written through a link.
#pragma once

#include <string>

#include "platform/files.h"

namespace korven::feedback {

// More reports than this of one second and one product keep no JSON file.
inline constexpr int kMostReportsPerName = 1000;

// The first of baseId, baseId_2, baseId_3, ... whose JSON report could be created new in
// reportsFolder; that file is left open in json for the report to fill. baseId, with
// json not open, when none could be created.
std::string reserveReportName(const std::string& reportsFolder, const std::string& baseId,
                              platform::ExclusiveFile& json);

// The text as text mode writes it: every "\n" as the target's own line end.
std::string diskText(const std::string& text);

}  // namespace korven::feedback
