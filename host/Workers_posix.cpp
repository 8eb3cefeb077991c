#include "Workers.h"

#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <climits>

namespace {

void* RunWorker(void* Record) {
    auto* W = static_cast<Worker*>(Record);
    W->Run(W->Argument);
    return nullptr;
}

} // namespace

bool StartWorker(Worker& W) {
    pthread_attr_t Attributes;
    if (pthread_attr_init(&Attributes) != 0) return false;
    pthread_attr_setstacksize(&Attributes, WorkerStackBytes);
    pthread_t Thread;
    const bool Started = pthread_create(&Thread, &Attributes, RunWorker, &W) == 0;
    pthread_attr_destroy(&Attributes);
    if (Started) W.Handle = std::uintptr_t(Thread);
    return Started;
}

void JoinWorker(Worker& W) { pthread_join(pthread_t(W.Handle), nullptr); }

unsigned MostWorkers() {
    // Each holds a descriptor; a few are kept for the standard streams, the
    // list being read and the plug-in.
    constexpr rlim_t Kept = 16;
    rlimit Limit;
    if (getrlimit(RLIMIT_NOFILE, &Limit) != 0 || Limit.rlim_cur == RLIM_INFINITY) return UINT_MAX;
    return unsigned(std::clamp<rlim_t>(Limit.rlim_cur > Kept ? Limit.rlim_cur - Kept : 1, 1, UINT_MAX));
}
