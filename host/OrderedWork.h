#pragma once

// Hashes a stream of items on worker threads and delivers each result in the
// order in which the items came, with at most a bounded window of them in
// flight: memory does not grow with the length of the stream.

#include "HostSystem.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

struct WorkItem {
    std::string Name;     // the file to hash, when Hash is set
    std::string Expected; // in check mode, the listed digest
    std::size_t LineNumber = 0;
    bool Hash = true;       // false: an item that only reports, in its place
    std::size_t Plugin = 0; // which of the run's plug-ins hashes it, or is named in its report
};

// What hashing an item gave: its digest; or none, and why the plug-in's
// answer is no digest when Fault says so, or else the file was not hashed.
struct HashResult {
    std::optional<std::string> Digest;
    std::string Fault;
};

struct WorkQueue {
    std::function<HashResult(const WorkItem&)> HashFile;
    std::function<void(const WorkItem&, const HashResult&)> Deliver;

    struct Slot {
        WorkItem Item;
        HashResult Result;
        bool Done = false;
    };
    std::mutex Lock;
    std::condition_variable WorkGiven;   // for idle workers
    std::condition_variable ResultReady; // for the caller, waiting for Awaited
    std::deque<Slot> Slots;              // given and not yet delivered, in order
    std::size_t Taken = 0;               // how many of the first slots a worker has taken
    std::vector<Slot*> GivenBack;        // taken, and given back unhashed
    std::vector<Slot> Delivering;        // the caller's, out of the queue and not yet delivered
    // Read by a worker between the files of its batch, without the lock.
    std::atomic<const Slot*> Awaited = nullptr;
    std::atomic<std::size_t> Idle = 0;  // workers waiting for an item
    std::atomic<std::size_t> Woken = 0; // of those, how many were called and are yet to take one
    std::size_t Window = 1;
    bool Closing = false;
    std::vector<Worker> Workers;
    std::size_t MostWorkers = 0;
    bool CannotStartMore = false;
};

// With Jobs of 2 or more, items go to up to Jobs workers, started as the work
// needs them and as far as the system allows; with none, each item is hashed
// on the calling thread as it is given.
void StartWork(WorkQueue& Queue, unsigned Jobs);
// Delivers what is done first, and waits while the window is full.
void GiveWork(WorkQueue& Queue, WorkItem Item);
// Waits for everything given so far and delivers it.
void DeliverAll(WorkQueue& Queue);
// Delivers the rest and ends the workers.
void FinishWork(WorkQueue& Queue);
