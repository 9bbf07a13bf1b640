// The build's bundle as a host finds it: a copy in a fresh folder of the test's own, with
// LV2's core bundle linked beside it (for the plug-in classes), and that folder as the
// only entry of LV2_PATH. LV2's tools run here with it and their output is captured.
#pragma once

#include <string>
#include <vector>

#include "support/program_run.h"
#include "support/temp_files.h"

namespace korven::lv2test {

using ToolRun = testhost::ProgramRun;

class InstalledBundle {
public:
    InstalledBundle();

    const std::string& lv2Path() const { return lv2Path_; }
    std::string bundleFile(const std::string& name) const;

    // Runs program (looked up on PATH) with args and LV2_PATH set to lv2Path().
    ToolRun run(const std::string& program, const std::vector<std::string>& args) const;

private:
    testhost::TempFolder folder_;  // the tools' output files, and lv2Path_ alone in it
    std::string lv2Path_;
};

}  // namespace korven::lv2test
