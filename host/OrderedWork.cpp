#include "OrderedWork.h"

#include <algorithm>
#include <span>

namespace {

// Workers take slots a few at a time, and are woken a few slots at a time:
// on small files a wake-up per file costs more than hashing it.
constexpr std::size_t Batch = 4;

void WorkerLoop(void* Argument) {
    WorkQueue& Q = *static_cast<WorkQueue*>(Argument);
    std::unique_lock Guard(Q.Lock);
    for (;;) {
        if (Q.Taken == Q.Slots.size()) {
            if (Q.Closing) return;
            ++Q.Idle;
            Q.WorkGiven.wait(Guard);
            --Q.Idle;
            continue;
        }
        // Slots at the ends of a deque come and go without moving these. A
        // slot that only reports was done when it was given: the caller may
        // deliver and drop it at once, so no worker keeps it.
        WorkQueue::Slot* Taken[Batch];
        std::size_t Count = 0;
        for (const std::size_t End = std::min(Q.Taken + Batch, Q.Slots.size()); Q.Taken < End; ++Q.Taken)
            if (WorkQueue::Slot& S = Q.Slots[Q.Taken]; !S.Done) Taken[Count++] = &S;
        Guard.unlock();
        for (WorkQueue::Slot* S : std::span(Taken, Count)) S->Result = Q.HashFile(S->Item);
        Guard.lock();
        bool Awaited = false;
        for (WorkQueue::Slot* S : std::span(Taken, Count)) {
            S->Done = true;
            Awaited = Awaited || S == Q.Awaited;
        }
        if (Awaited) Q.ResultReady.notify_one();
    }
}

// Waits, the lock let go, until S is done; idle workers are woken first, so
// that nothing given waits for more to come.
void Await(WorkQueue& Q, std::unique_lock<std::mutex>& Guard, const WorkQueue::Slot& S) {
    if (S.Done) return;
    if (Q.Idle) Q.WorkGiven.notify_all();
    Q.Awaited = &S;
    Q.ResultReady.wait(Guard, [&] { return S.Done; });
    Q.Awaited = nullptr;
}

// Delivers slots from the front while they are done, or while MustWait says
// that the caller must wait for the next. The lock is let go meanwhile.
template <typename Condition> void DeliverFront(WorkQueue& Q, std::unique_lock<std::mutex>& Guard, Condition MustWait) {
    while (!Q.Slots.empty() && (Q.Slots.front().Done || MustWait())) {
        Await(Q, Guard, Q.Slots.front());
        WorkQueue::Slot First = std::move(Q.Slots.front());
        Q.Slots.pop_front();
        if (Q.Taken > 0) --Q.Taken;
        Guard.unlock();
        Q.Deliver(First.Item, First.Result);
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
    if (Q.Idle == 0) AddWorker(Q);
    else if (Q.Slots.size() - Q.Taken >= Batch) Q.WorkGiven.notify_one();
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
