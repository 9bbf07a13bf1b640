// A thread nobody waits for, that keeps the plug-in's code loaded while it runs: on
// Windows it holds its own load reference to the DLL and drops it in the same step as it
// ends (FreeLibraryAndExitThread), so the host may unload the library meanwhile; on Linux
// the .so is linked -z nodelete and is never unmapped once loaded.
#pragma once

namespace korven::platform {

using WorkerRoutine = void (*)(void* context);

// Runs routine(context) on a new detached thread. False when no thread could be
// started: the routine never runs and the context is still the caller's.
bool startDetachedWorker(WorkerRoutine routine, void* context);

}  // namespace korven::platform
