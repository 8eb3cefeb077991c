#include "OrderedWork.h"

#include <algorithm>

namespace {

void WorkerLoop(void* Argument) {
    WorkQueue& Q = *static_cast<WorkQueue*>(Argument);
    std::unique_lock Guard(Q.Lock);
    for (;;) {
        ++Q.Idle;
        Q.Changed.wait(Guard, [&] { return Q.Closing || Q.Taken < Q.Slots.size(); });
        --Q.Idle;
        if (Q.Taken == Q.Slots.size()) return;
        // Slots at the ends of a deque come and go without moving this one.
        WorkQueue::Slot& S = Q.Slots[Q.Taken++];
        if (S.Done) continue;
        Guard.unlock();
        HashResult Result = Q.HashFile(S.Item.Name);
        Guard.lock();
        S.Result = std::move(Result);
        S.Done = true;
        Q.Changed.notify_all();
    }
}

void ShowDelivered(WorkQueue& Q, std::unique_lock<std::mutex>& Guard) {
    Guard.unlock();
    Q.CaughtUp();
    Guard.lock();
}

// Delivers slots from the front while they are done, or while MustWait says
// that the caller must wait for the next; what was delivered is shown
// before each wait and at the end. The lock is let go meanwhile.
template <typename Condition> void DeliverFront(WorkQueue& Q, std::unique_lock<std::mutex>& Guard, Condition MustWait) {
    bool Delivered = false;
    while (!Q.Slots.empty() && (Q.Slots.front().Done || MustWait())) {
        if (!Q.Slots.front().Done) {
            ShowDelivered(Q, Guard);
            Delivered = false;
            Q.Changed.wait(Guard, [&] { return Q.Slots.front().Done; });
        }
        WorkQueue::Slot First = std::move(Q.Slots.front());
        Q.Slots.pop_front();
        if (Q.Taken > 0) --Q.Taken;
        Guard.unlock();
        Q.Deliver(First.Item, First.Result);
        Guard.lock();
        Delivered = true;
    }
    if (Delivered) ShowDelivered(Q, Guard);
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
    // Enough in flight to keep every worker busy while the first is slow.
    Q.Window = 4 * std::max<std::size_t>(Q.MostWorkers, 1);
}

void GiveWork(WorkQueue& Q, WorkItem Item) {
    if (Q.Workers.empty() && !AddWorker(Q)) {
        const HashResult Result = Item.Hash ? Q.HashFile(Item.Name) : std::nullopt;
        Q.Deliver(Item, Result);
        Q.CaughtUp();
        return;
    }
    std::unique_lock Guard(Q.Lock);
    DeliverFront(Q, Guard, [&] { return Q.Slots.size() >= Q.Window; });
    const bool Done = !Item.Hash;
    Q.Slots.push_back({std::move(Item), std::nullopt, Done});
    if (!Done && Q.Idle == 0) AddWorker(Q);
    Q.Changed.notify_all();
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
        Q.Changed.notify_all();
    }
    for (Worker& W : Q.Workers) JoinWorker(W);
    Q.Workers.clear();
}
