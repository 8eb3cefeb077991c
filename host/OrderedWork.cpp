#include "OrderedWork.h"

#include <algorithm>

namespace {

// On small files a turn of the lock per file costs more than hashing it: a
// worker takes a few at once while the queue is long enough that every other
// worker could take as many.
constexpr std::size_t Batch = 4;

// The slots to hash next, taken: those that a worker gave back first. A slot
// that only reports was done when it was given: the caller may deliver and
// drop it at once, so no worker takes it.
std::size_t TakeSlots(WorkQueue& Q, WorkQueue::Slot** Taken) {
    if (!Q.GivenBack.empty()) {
        Taken[0] = Q.GivenBack.back();
        Q.GivenBack.pop_back();
        return 1;
    }
    const std::size_t Most = std::clamp<std::size_t>((Q.Slots.size() - Q.Taken) / Q.MostWorkers, 1, Batch);
    std::size_t Count = 0;
    for (; Q.Taken < Q.Slots.size() && Count < Most; ++Q.Taken)
        if (WorkQueue::Slot& S = Q.Slots[Q.Taken]; !S.Done) Taken[Count++] = &S;
    return Count;
}

// Hashes the slots in turn, and stops early, before the next, once a worker
// is idle or the caller waits for one that is hashed: no file waits behind
// another's hashing while a worker could take it, and none is reported late.
std::size_t HashSlots(WorkQueue& Q, WorkQueue::Slot** Taken, std::size_t Count) {
    std::size_t Hashed = 0;
    for (; Hashed < Count; ++Hashed) {
        if (Hashed > 0 &&
            (Q.Idle.load(std::memory_order_relaxed) > Q.Woken.load(std::memory_order_relaxed) ||
             std::find(Taken, Taken + Hashed, Q.Awaited.load(std::memory_order_relaxed)) != Taken + Hashed))
            break;
        Taken[Hashed]->Result = Q.HashFile(Taken[Hashed]->Item);
    }
    return Hashed;
}

void WakeAll(WorkQueue& Q) {
    if (Q.Idle == Q.Woken) return;
    Q.Woken = Q.Idle.load();
    Q.WorkGiven.notify_all();
}

void WorkerLoop(void* Argument) {
    WorkQueue& Q = *static_cast<WorkQueue*>(Argument);
    std::unique_lock Guard(Q.Lock);
    for (;;) {
        // Slots at the ends of a deque come and go without moving these.
        WorkQueue::Slot* Taken[Batch];
        const std::size_t Count = TakeSlots(Q, Taken);
        if (Count == 0) {
            if (Q.Closing) return;
            ++Q.Idle;
            Q.WorkGiven.wait(Guard);
            --Q.Idle;
            if (Q.Woken) --Q.Woken;
            continue;
        }
        Guard.unlock();
        const std::size_t Hashed = HashSlots(Q, Taken, Count);
        Guard.lock();
        bool Awaited = false;
        for (std::size_t i = 0; i < Hashed; ++i) {
            Taken[i]->Done = true;
            Awaited = Awaited || Taken[i] == Q.Awaited;
        }
        if (Awaited) Q.ResultReady.notify_one();
        // The rest, for whoever is free first, the earliest on top.
        for (std::size_t i = Count; i > Hashed; --i) Q.GivenBack.push_back(Taken[i - 1]);
        if (Hashed < Count) WakeAll(Q);
    }
}

// Waits, the lock let go, until S is done; idle workers are woken first, so
// that nothing given waits for more to come.
void Await(WorkQueue& Q, std::unique_lock<std::mutex>& Guard, const WorkQueue::Slot& S) {
    if (S.Done) return;
    WakeAll(Q);
    Q.Awaited = &S;
    Q.ResultReady.wait(Guard, [&] { return S.Done; });
    Q.Awaited = nullptr;
}

// Delivers slots from the front while they are done, or while MustWait says
// that the caller must wait for the next. The lock is let go meanwhile, once
// for all the slots done at the front.
template <typename Condition> void DeliverFront(WorkQueue& Q, std::unique_lock<std::mutex>& Guard, Condition MustWait) {
    while (!Q.Slots.empty() && (Q.Slots.front().Done || MustWait())) {
        Await(Q, Guard, Q.Slots.front());
        for (; !Q.Slots.empty() && Q.Slots.front().Done; Q.Slots.pop_front()) {
            Q.Delivering.push_back(std::move(Q.Slots.front()));
            if (Q.Taken > 0) --Q.Taken;
        }
        Guard.unlock();
        for (const WorkQueue::Slot& S : Q.Delivering) Q.Deliver(S.Item, S.Result);
        Q.Delivering.clear();
        Guard.lock();
    }
}

// One more worker, unless the system has refused one already.
bool AddWorker(WorkQueue& Q) {
    if (Q.CannotStartMore || Q.Workers.size() == Q.MostWorkers) return false;
    Q.Workers.push_back({WorkerLoop, &Q, 0});
    if (StartWorker(Q.Workers.back())) return true;
    Q.Workers.pop_back();
    Q.CannotStartMore = true;
    return false;
}

} // namespace

void StartWork(WorkQueue& Q, unsigned Jobs) {
    Q.MostWorkers = Jobs < 2 ? 0 : std::min(Jobs, MostWorkers());
    // Reserved whole, so that no started worker's record moves.
    Q.Workers.reserve(Q.MostWorkers);
    // Enough in flight to keep every worker busy while the first is slow,
    // and for the caller and the workers to wait for each other seldom.
    Q.Window = 16 * std::max<std::size_t>(Q.MostWorkers, 1);
}

void GiveWork(WorkQueue& Q, WorkItem Item) {
    if (Q.Workers.empty() && !AddWorker(Q)) {
        const HashResult Result = Item.Hash ? Q.HashFile(Item) : HashResult{};
        Q.Deliver(Item, Result);
        return;
    }
    std::unique_lock Guard(Q.Lock);
    // A full window waits until half of it is done, not slot by slot.
    if (Q.Slots.size() >= Q.Window) Await(Q, Guard, Q.Slots[Q.Window / 2 - 1]);
    DeliverFront(Q, Guard, [&] { return Q.Slots.size() >= Q.Window; });
    const bool Done = !Item.Hash;
    Q.Slots.push_back({std::move(Item), {}, Done});
    if (Done) return;
    // A worker for each slot that none of those called will take: one asleep,
    // or a new one. An awake worker takes slot after slot, so on small files
    // few are woken.
    if (Q.Slots.size() - Q.Taken + Q.GivenBack.size() <= Q.Woken) return;
    if (Q.Idle == Q.Woken) {
        AddWorker(Q);
        return;
    }
    ++Q.Woken;
    Q.WorkGiven.notify_one();
}

void DeliverAll(WorkQueue& Q) {
    std::unique_lock Guard(Q.Lock);
    DeliverFront(Q, Guard, [] { return true; });
}

void FinishWork(WorkQueue& Q) {
    DeliverAll(Q);
    {
        std::unique_lock Guard(Q.Lock);
        Q.Closing = true;
        Q.WorkGiven.notify_all();
    }
    for (Worker& W : Q.Workers) JoinWorker(W);
    Q.Workers.clear();
}
