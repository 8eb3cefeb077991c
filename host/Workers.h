#pragma once

// Threads with a small stack, one unit per system. A thread that cannot be
// started is reported, never thrown, so that the work goes on without it.

#include <cstdint>

struct Worker {
    void (*Run)(void* Argument);
    void* Argument;
    std::uintptr_t Handle; // the system's, once started
};

// The record must stay where it is until JoinWorker.
bool StartWorker(Worker& W);
void JoinWorker(Worker& W);

// Hashing needs little stack; a small one lets many threads fit even the
// 32-bit address space.
inline constexpr std::uint32_t WorkerStackBytes = 256 * 1024;

// How many workers can hash at once in this process, each with a file open
// and a read buffer taken; more would make files fail that would otherwise
// hash.
unsigned MostWorkers();
