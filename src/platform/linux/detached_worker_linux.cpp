#include <pthread.h>

#include <new>

#include "platform/detached_worker.h"

namespace korven::platform {
namespace {

struct WorkerStart {
    WorkerRoutine routine;
    void* context;
};

void* workerMain(void* parameter) {
    const WorkerStart start = *static_cast<WorkerStart*>(parameter);
    delete static_cast<WorkerStart*>(parameter);
    start.routine(start.context);
    return nullptr;
}

}  // namespace

// The library stays mapped after dlclose (-z nodelete), so returning from here into our
// own code is safe even when the host has let the library go meanwhile.
bool startDetachedWorker(WorkerRoutine routine, void* context) {
    auto* start = new (std::nothrow) WorkerStart{routine, context};
    if (start == nullptr) return false;
    pthread_attr_t attributes;
    if (pthread_attr_init(&attributes) != 0) {
        delete start;
        return false;
    }
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    pthread_t thread;
    const int status = pthread_create(&thread, &attributes, workerMain, start);
    pthread_attr_destroy(&attributes);
    if (status != 0) {
        delete start;
        return false;
    }
    return true;
}

}  // namespace korven::platform
