// A second host process for the shield tests: loads the fault-injection build with the
// given user folder and does one thing, then exits.
//   helper <plugin> <user folder> fault               one caught fault in getParameter
//   helper <plugin> <user folder> edit <program> <v>  program, Trans = v, vault save
//   helper <plugin> <user folder> crash-save <v>      Trans = v, then die in mid-save
#include <cstdlib>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <stdlib.h>
#endif

#include "shield/fault_injection.h"
#include "support/loaded_plugin.h"

using namespace korven;

namespace {

intptr_t command(vst::AEffect* e, intptr_t which, void* ptr = nullptr) {
    return e->dispatcher(e, vst::effVendorSpecific, shield::kFaultTestIndex, which, ptr, 0.0f);
}

void arm(vst::AEffect* e, shield::FaultSite site, shield::FaultKind kind) {
    int32_t args[3] = {static_cast<int32_t>(site), static_cast<int32_t>(kind), 1};
    command(e, shield::kFaultTestArm, args);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 4) return 2;
    const std::string folder = argv[2];
#if defined(_WIN32)
    const std::wstring wide(folder.begin(), folder.end());
    SetEnvironmentVariableW(L"APPDATA", wide.c_str());
#else
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
#endif
    testhost::LoadedPlugin plugin(argv[1]);
    if (!plugin.loaded()) return 10;
    vst::AEffect* e = plugin.create();
    if (e == nullptr) return 10;
    const std::string mode = argv[3];
    if (mode == "fault") {
        arm(e, shield::FaultSite::GetParameter, shield::FaultKind::AccessViolation);
        return e->getParameter(e, 0) == 0.0f ? 0 : 11;
    }
    if (mode == "edit" && argc >= 6) {
        testhost::dispatch(e, vst::effSetProgram, 0, std::atoi(argv[4]));
        e->setParameter(e, 0, static_cast<float>(std::atof(argv[5])));
        command(e, shield::kFaultTestSaveSession);
        return command(e, shield::kFaultTestVaultAvailable) == 1 ? 0 : 12;
    }
    if (mode == "crash-save" && argc >= 5) {
        e->setParameter(e, 0, static_cast<float>(std::atof(argv[4])));
        arm(e, shield::FaultSite::VaultSave, shield::FaultKind::ExitProcess);
        command(e, shield::kFaultTestSaveSession);
        return 13;  // the save should not have come back
    }
    return 2;
}
