#include "Workers.h"

#include <process.h>
#include <windows.h>

#include <climits>

namespace {

unsigned __stdcall RunWorker(void* Record) {
    auto* W = static_cast<Worker*>(Record);
    W->Run(W->Argument);
    return 0;
}

} // namespace

bool StartWorker(Worker& W) {
    // A reservation, not a commitment: otherwise each thread reserves the
    // program's default of 2 MiB, and a few hundred fill the address space.
    W.Handle = _beginthreadex(nullptr, WorkerStackBytes, RunWorker, &W, STACK_SIZE_PARAM_IS_A_RESERVATION, nullptr);
    return W.Handle != 0;
}

void JoinWorker(Worker& W) {
    const HANDLE Thread = reinterpret_cast<HANDLE>(W.Handle);
    WaitForSingleObject(Thread, INFINITE);
    CloseHandle(Thread);
}

// Each thread costs address space beyond the stack it asks for (Wine
// reserves at least 1 MiB for any), and in a 32-bit process a thousand of
// them leave too little for the files' buffers.
unsigned MostWorkers() { return sizeof(void*) == 4 ? 256 : UINT_MAX; }
