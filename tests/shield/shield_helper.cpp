// A second host process for the shield tests: loads the fault-injection build with the
// given user folder and does one thing, then exits.
//   helper <plugin> <user folder> fault               one caught fault in getParameter
//   helper <plugin> <user folder> faults <n>          n caught faults in getParameter, one
//                                                     after another
//   helper <plugin> <user folder> edit <program> <v>  program, Trans = v, vault save
//   helper <plugin> <user folder> crash-save <v>      Trans = v, then die in mid-save
//   helper <plugin> <user folder> low-stack <bytes> <first|later>
//                                                     (Linux) a new thread's first call,
//                                                     made with <bytes> of stack left,
//                                                     overflows in getParameter; the first
//                                                     call of the process, or after others
#include <cstdlib>
#include <string>

#if defined(_WIN32)
#include <windows.h>
#else
#include <alloca.h>
#include <pthread.h>
#include <stdlib.h>
#include <sys/mman.h>
#include <unistd.h>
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

#if !defined(_WIN32)
constexpr size_t kThreadStackBytes = 256 * 1024;

struct LowStackCall {
    vst::AEffect* effect;
    char* stackLow;  // lowest usable byte, just above the guard page
    size_t left;
    float first = -1.0f;
    float second = -1.0f;
};

__attribute__((noinline)) float callEntry(vst::AEffect* e) { return e->getParameter(e, 0); }

// Uses up this thread's stack until about call.left bytes are left, then enters.
__attribute__((noinline)) float callWithLittleStackLeft(LowStackCall& call) {
    char* here = static_cast<char*>(__builtin_frame_address(0));
    volatile char* used = static_cast<char*>(alloca(static_cast<size_t>(here - call.stackLow) - call.left));
    used[0] = 0;
    return callEntry(call.effect);
}

void* lowStackThread(void* data) {
    LowStackCall& call = *static_cast<LowStackCall*>(data);
    call.first = callWithLittleStackLeft(call);
    call.second = callEntry(call.effect);  // the thread goes on; no fault armed any more
    return nullptr;
}

// 0 when the overflowing first call came back with the fault result and the thread then
// went on normally.
int lowStackFirstCall(vst::AEffect* e, size_t left, bool firstOfProcess) {
    if (!firstOfProcess) e->getParameter(e, 0);  // the host's other threads have been in already
    const size_t page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* memory = mmap(nullptr, kThreadStackBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED || mprotect(memory, page, PROT_NONE) != 0) return 20;
    pthread_attr_t attr;
    pthread_attr_init(&attr);
    pthread_attr_setstack(&attr, memory, kThreadStackBytes);
    LowStackCall call{e, static_cast<char*>(memory) + page, left};
    arm(e, shield::FaultSite::GetParameter, shield::FaultKind::StackOverflow);
    pthread_t thread;
    if (pthread_create(&thread, &attr, lowStackThread, &call) != 0) return 21;
    pthread_join(thread, nullptr);
    pthread_attr_destroy(&attr);
    if (call.first != 0.0f) return 22;
    return call.second == 0.5f ? 0 : 23;
}
#endif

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
    if (mode == "faults" && argc >= 5) {
        const int count = std::atoi(argv[4]);
        int32_t args[3] = {static_cast<int32_t>(shield::FaultSite::GetParameter),
                           static_cast<int32_t>(shield::FaultKind::AccessViolation), count};
        command(e, shield::kFaultTestArm, args);
        for (int i = 0; i < count; ++i) {
            if (e->getParameter(e, 0) != 0.0f) return 11;
        }
        return 0;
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
#if !defined(_WIN32)
    if (mode == "low-stack" && argc >= 6) {
        return lowStackFirstCall(e, static_cast<size_t>(std::atoi(argv[4])), std::string(argv[5]) == "first");
    }
#endif
    return 2;
}
