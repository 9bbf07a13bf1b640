#include <windows.h>

#include <new>

#include "platform/detached_worker.h"

namespace korven::platform {
namespace {

struct WorkerStart {
    WorkerRoutine routine;
    void* context;
    HMODULE module;  // our load reference, or null when none could be taken
};

DWORD WINAPI workerMain(LPVOID parameter) {
    const WorkerStart start = *static_cast<WorkerStart*>(parameter);
    delete static_cast<WorkerStart*>(parameter);
    start.routine(start.context);
    // No code of ours may run once the reference is gone: release and end in one step.
    if (start.module != nullptr) FreeLibraryAndExitThread(start.module, 0);
    return 0;
}

}  // namespace

bool startDetachedWorker(WorkerRoutine routine, void* context) {
    HMODULE module = nullptr;
    // Raises the DLL's reference count (no UNCHANGED_REFCOUNT flag); the DLL is not pinned.
    if (!GetModuleHandleExA(GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS, reinterpret_cast<LPCSTR>(&workerMain),
                            &module)) {
        module = nullptr;
    }
    auto* start = new (std::nothrow) WorkerStart{routine, context, module};
    HANDLE thread = start ? CreateThread(nullptr, 0, workerMain, start, 0, nullptr) : nullptr;
    if (thread == nullptr) {
        delete start;
        if (module != nullptr) FreeLibrary(module);
        return false;
    }
    CloseHandle(thread);
    return true;
}

}  // namespace korven::platform
