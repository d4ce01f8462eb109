/*
 * Runs the per-thread message queues and decides when the whole process has come to rest. A
 * thread's queue is made on first use, owned by a thread_local holder and listed weakly in a
 * process-wide registry, where other threads find it by thread id. Posters append under the
 * queue's mutex and then wake it. A sender puts a shared SentMessage into the target's sent_ and
 * waits on its own queue until the target's answerSent has run the window procedure and marked the
 * message done. allQueuesIdle combines waiting_, the busy count and answersInFlight, so a change
 * to any wait or hand-over must keep these in step.
 */
#include "user/message_queue.h"

#include <algorithm>
#include <atomic>
#include <chrono>

#include "gdi/system_brushes.h"
#include "kernel/busy_threads.h"
#include "kernel/wait_hook.h"
#include "user/painting.h"
#include "winbase.h"

namespace user {
namespace {

// A thread the program started (a built-in program) may end while the process exits and static
// objects are going: what its queue's end touches lives as long as the process, never destroyed.
struct QueueRegistry {
    std::mutex lock;
    std::vector<std::weak_ptr<MessageQueue>> queues;
    // Held around the wait and the notification, not while idleness is worked out, so
    // allQueuesIdle can take the registry lock and the queue mutexes without nesting them inside
    // this one.
    std::mutex idleMutex;
    std::condition_variable idleChanged;
};
QueueRegistry& queueRegistry() {
    static auto* all = new QueueRegistry;
    return *all;
}
std::vector<std::weak_ptr<MessageQueue>>& registry() {
    return queueRegistry().queues;
}

struct QueueHolder {
    std::shared_ptr<MessageQueue> queue;
    // Runs as the thread ends. The queue is closed before it leaves the registry because a sender
    // may still hold a shared_ptr to it: closed_ then makes sendFrom refuse instead of waiting for
    // a thread that is gone. Expired entries are swept out on the same pass.
    ~QueueHolder() {
        if (queue) {
            queue->closeDown();
            std::lock_guard lock(queueRegistry().lock);
            auto& all = registry();
            std::erase_if(all, [&](const auto& weak) {
                auto q = weak.lock();
                return !q || q == queue;
            });
        }
        notifyIdleChange();
    }
};
thread_local QueueHolder holder;

// Answers given to a sender that has not taken them yet: it still sits in its wait, about to go on
// with the result, so the process is not idle yet.
std::atomic<int> answersInFlight{0};

bool isInput(UINT message) {
    return (message >= WM_KEYFIRST && message <= WM_KEYLAST) ||
           (message >= WM_MOUSEFIRST && message <= WM_MOUSELAST);
}

// Looks at the holder directly because currentQueue would create a queue, and a thread that merely
// waits on a kernel object should not gain one.
void answerWhileWaiting() {
    if (holder.queue) {
        holder.queue->answerSent();
    }
}

// Every thread making its first queue comes through here, but the hooks belong to the process,
// hence call_once.
void installHooks() {
    static std::once_flag once;
    std::call_once(once, [] {
        kernel::setWaitHook(answerWhileWaiting);
        gdi::setSystemColourLookup([](int index) -> COLORREF { return GetSysColor(index); });
    });
}

} // namespace

MessageQueue::MessageQueue(DWORD threadId) : threadId_(threadId) {}
MessageQueue::~MessageQueue() = default;

// Input goes to its own list so that takePosted can hand out posted messages first. The lock is
// released before wake, which takes the same non-recursive mutex again.
void MessageQueue::post(const MSG& message) {
    {
        std::lock_guard lock(mutex);
        if (isInput(message.message)) {
            input_.push_back(message);
        } else {
            posted_.push_back(message);
        }
    }
    wake();
}

void MessageQueue::postInput(const MSG& message) {
    {
        std::lock_guard lock(mutex);
        input_.push_back(message);
    }
    wake();
}

// Quit is a flag, not a queue entry: a second call before it is taken replaces the exit code and
// still yields one WM_QUIT.
void MessageQueue::postQuit(int code) {
    {
        std::lock_guard lock(mutex);
        quit_ = true;
        quitCode_ = code;
    }
    wake();
}

// poked_ records the wake under the mutex, so one that comes just before the thread starts waiting
// is not lost: the wait finds its condition already true.
void MessageQueue::wake() {
    {
        std::lock_guard lock(mutex);
        poked_ = true;
    }
    cv_.notify_all();
    notifyIdleChange();
}

// Unanswered messages are marked done with their result left at 0, which releases their senders.
// closed_ is set in the same locked section as the swap, so sendFrom cannot add another message
// afterwards.
void MessageQueue::closeDown() {
    std::deque<std::shared_ptr<SentMessage>> pending;
    {
        std::lock_guard lock(mutex);
        closed_ = true;
        pending.swap(sent_);
        for (auto& s : pending) {
            s->done = true;
        }
    }
    cv_.notify_all();
}

bool MessageQueue::sendFrom(MessageQueue& caller, const std::shared_ptr<SentMessage>& sent, DWORD timeoutMs) {
    {
        std::lock_guard lock(mutex);
        if (closed_) {
            return false;
        }
        sent_.push_back(sent);
    }
    wake();
    // The target may be blocked in a kernel wait instead of on its queue's condition variable,
    // where wake alone would not reach it.
    kernel::wakeWaiters();
    auto start = std::chrono::steady_clock::now();
    for (;;) {
        {
            std::lock_guard lock(mutex);
            if (sent->done) {
                // Taking the answer ends its flight. The flag is cleared under the target's mutex
                // together with the decrement, so the counter drops once for each increment in
                // answerSent.
                if (sent->inFlight) {
                    sent->inFlight = false;
                    answersInFlight.fetch_sub(1);
                }
                return true;
            }
            if (closed_) {
                return false;
            }
        }
        // While waiting for the answer, answer what others send us, so two threads sending to each
        // other cannot deadlock.
        caller.answerSent();
        if (timeoutMs != INFINITE &&
            std::chrono::steady_clock::now() - start >= std::chrono::milliseconds(timeoutMs)) {
            // Giving up has two cases. If the target has not popped the message, the erase
            // withdraws it and its procedure never runs for it. If the procedure is already
            // running, the erase finds nothing, and abandoned tells answerSent not to count an
            // answer nobody will collect. An answer that came since the check at the top of the
            // loop is still accepted.
            std::lock_guard lock(mutex);
            std::erase(sent_, sent);
            if (sent->inFlight) {
                sent->inFlight = false;
                answersInFlight.fetch_sub(1);
            }
            sent->abandoned = !sent->done;
            return sent->done;
        }
        // The target pokes the caller's queue when it has answered; the 5 ms limit covers changes
        // that bring no poke, such as the target closing down.
        caller.waitBriefly(5);
    }
}

void MessageQueue::waitBriefly(DWORD ms) {
    kernel::busy::Waiting waiting;
    std::unique_lock lock(mutex);
    waiting_ = true;
    // Posted messages and input are not tested here, but their arrival ends the wait too, because
    // wake sets poked_.
    cv_.wait_for(lock, std::chrono::milliseconds(ms), [&] { return !sent_.empty() || poked_; });
    poked_ = false;
    waiting_ = false;
}

void MessageQueue::poke() {
    {
        std::lock_guard lock(mutex);
        poked_ = true;
    }
    cv_.notify_all();
}

// The signed difference survives the tick counter's wrap: with due 0xFFFFFFF0 and now 5, now - due
// is 21, so the timer is due, though a plain comparison would say otherwise.
bool MessageQueue::timerDue() const {
    DWORD now = GetTickCount();
    return std::any_of(timers.begin(), timers.end(),
                       [&](const Timer& t) { return static_cast<LONG>(now - t.due) >= 0; });
}

bool MessageQueue::answerSent() {
    bool any = false;
    for (;;) {
        std::shared_ptr<SentMessage> sent;
        {
            std::lock_guard lock(mutex);
            if (sent_.empty()) {
                break;
            }
            // Popped before the call and run without the mutex: the procedure may post or send and
            // so re-enter this queue, and a nested answerSent must not meet the same message
            // again.
            sent = sent_.front();
            sent_.pop_front();
        }
        any = true;
        ++sendDepth;
        LRESULT result = callProcedure(sent->window, sent->message, sent->wParam, sent->lParam);
        --sendDepth;
        // The sender's queue may be any queue; done is read under the target's (our) mutex.
        {
            std::lock_guard lock(mutex);
            sent->result = result;
            sent->done = true;
            // Counted in the same locked section that sets done, so the sender cannot see the
            // answer before it is in flight, and allQueuesIdle has no gap in which neither thread
            // looks busy.
            if (!sent->abandoned) {
                sent->inFlight = true;
                answersInFlight.fetch_add(1);
            }
        }
        if (auto from = sent->from.lock()) {
            from->poke();
        }
    }
    return any;
}

// The window must match exactly; children of the filter window do not count. A null window accepts
// everything, and 0 for both min and max means no range at all.
bool MessageQueue::matches(const MSG& m, HWND window, UINT min, UINT max) const {
    if (window != nullptr && m.hwnd != window) {
        return false;
    }
    if (min == 0 && max == 0) {
        return true;
    }
    return m.message >= min && m.message <= max;
}

bool MessageQueue::takePosted(MSG& out, HWND window, UINT min, UINT max, bool remove) {
    std::lock_guard lock(mutex);
    // Posted messages come before input whatever their arrival order; within one list the oldest
    // match wins.
    for (auto* list : {&posted_, &input_}) {
        for (auto it = list->begin(); it != list->end(); ++it) {
            if (matches(*it, window, min, max)) {
                out = *it;
                if (remove) {
                    list->erase(it);
                }
                return true;
            }
        }
    }
    return false;
}

bool MessageQueue::takeQuit(MSG& out, bool remove) {
    std::lock_guard lock(mutex);
    if (!quit_) {
        return false;
    }
    out = MSG{};
    out.message = WM_QUIT;
    out.wParam = static_cast<WPARAM>(quitCode_);
    out.time = GetTickCount();
    if (remove) {
        quit_ = false;
    }
    return true;
}

bool MessageQueue::takeTimer(MSG& out, HWND window, UINT min, UINT max, bool remove) {
    DWORD now = GetTickCount();
    for (auto& timer : timers) {
        if (static_cast<LONG>(now - timer.due) < 0) {
            continue;
        }
        MSG m{};
        m.hwnd = timer.window;
        m.message = WM_TIMER;
        m.wParam = timer.id;
        m.lParam = reinterpret_cast<LPARAM>(timer.procedure);
        m.time = now;
        if (!matches(m, window, min, max)) {
            continue;
        }
        out = m;
        if (remove) {
            // Counted from now, not from the old due time, so missed periods merge into one
            // message: a 100 ms timer looked at 350 ms late fires once and is next due 100 ms from
            // then.
            timer.due = now + timer.elapse;
        }
        return true;
    }
    return false;
}

void MessageQueue::waitForWork(DWORD timeoutMs) {
    DWORD now = GetTickCount();
    for (const auto& timer : timers) {
        // Shortens the wait to the nearest timer. One due in 300 ms turns INFINITE into 300; an
        // overdue one gives 0, and the call returns at once.
        LONG left = static_cast<LONG>(timer.due - now);
        timeoutMs = std::min<DWORD>(timeoutMs, left < 0 ? 0 : static_cast<DWORD>(left));
    }
    std::unique_lock lock(mutex);
    auto ready = [&] { return !posted_.empty() || !input_.empty() || !sent_.empty() || quit_ || poked_; };
    if (ready() || timeoutMs == 0) {
        poked_ = false;
        return;
    }
    kernel::busy::Waiting waiting;
    waiting_ = true;
    // Unlocked so that the queue's mutex is not held while idleMutex is taken. A message arriving
    // in this gap is not missed, as the wait tests ready before it sleeps.
    lock.unlock();
    notifyIdleChange();
    lock.lock();
    if (timeoutMs == INFINITE) {
        cv_.wait(lock, ready);
    } else {
        cv_.wait_for(lock, std::chrono::milliseconds(timeoutMs), ready);
    }
    poked_ = false;
    waiting_ = false;
}

DWORD MessageQueue::status() const {
    std::lock_guard lock(mutex);
    DWORD bits = 0;
    if (!posted_.empty()) {
        bits |= QS_POSTMESSAGE;
    }
    for (const auto& m : input_) {
        bits |= (m.message >= WM_KEYFIRST && m.message <= WM_KEYLAST) ? QS_KEY
                : m.message == WM_MOUSEMOVE                           ? QS_MOUSEMOVE
                                                                      : QS_MOUSEBUTTON;
    }
    if (!sent_.empty()) {
        bits |= QS_SENDMESSAGE;
    }
    // Quit has no bit of its own here and is reported as a posted message, so a wait for
    // QS_POSTMESSAGE ends for it.
    if (quit_) {
        bits |= QS_POSTMESSAGE;
    }
    return bits;
}

bool MessageQueue::hasWork() const {
    std::lock_guard lock(mutex);
    return !posted_.empty() || !input_.empty() || !sent_.empty() || quit_;
}

// Empty lists are not enough: a thread still running a procedure has taken its message out
// already, and waiting_ being false is what shows it at work. A closed queue counts as idle, or an
// ended thread could hold up the process.
bool MessageQueue::idle() const {
    std::lock_guard lock(mutex);
    return closed_ || (waiting_ && posted_.empty() && input_.empty() && sent_.empty() && !quit_);
}

MessageQueue& currentQueue() {
    return *currentQueueShared();
}

// The holder is thread_local and needs no lock; the registry is shared and does.
std::shared_ptr<MessageQueue> currentQueueShared() {
    if (!holder.queue) {
        installHooks();
        holder.queue = std::make_shared<MessageQueue>(GetCurrentThreadId());
        std::lock_guard lock(queueRegistry().lock);
        registry().push_back(holder.queue);
    }
    return holder.queue;
}

MessageQueue* existingQueue() {
    return holder.queue.get();
}

std::shared_ptr<MessageQueue> queueOfThread(DWORD threadId) {
    std::lock_guard lock(queueRegistry().lock);
    for (const auto& weak : registry()) {
        if (auto q = weak.lock(); q && q->threadId() == threadId) {
            return q;
        }
    }
    return nullptr;
}

bool allQueuesIdle() {
    std::vector<std::shared_ptr<MessageQueue>> queues;
    {
        // Strong references are collected first, so the queues stay alive while they are examined
        // after the registry lock is released.
        std::lock_guard lock(queueRegistry().lock);
        for (const auto& weak : registry()) {
            if (auto q = weak.lock()) {
                queues.push_back(q);
            }
        }
    }
    // Threads at work (a worker scanning the store) deliver their results later, and a sender
    // whose answer has come goes on with it.
    if (kernel::busy::count() > 0 || answersInFlight.load() > 0) {
        return false;
    }
    // The thread that waits for the others is not busy itself, even when it has a queue (from
    // sending to a window, or composing a frame that reads the windows' titles).
    const DWORD self = GetCurrentThreadId();
    for (auto& q : queues) {
        if (q->threadId() == self) {
            continue;
        }
        if (!q->idle() || queueNeedsPaint(*q) || q->timerDue()) {
            return false;
        }
    }
    return true;
}

void notifyIdleChange() {
    std::lock_guard lock(queueRegistry().idleMutex);
    queueRegistry().idleChanged.notify_all();
}

bool waitUntilAllIdle(DWORD timeoutMs) {
    kernel::busy::Waiting waiting; // the thread that waits is not at work itself
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    std::unique_lock lock(queueRegistry().idleMutex);
    for (;;) {
        lock.unlock();
        // Checked before the deadline, so even a timeout of 0 gets one real answer.
        bool idle = allQueuesIdle();
        lock.lock();
        if (idle) {
            return true;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        // Polled as well as notified: a queue can go idle between the check and the wait.
        queueRegistry().idleChanged.wait_for(lock, std::chrono::milliseconds(2));
    }
}

} // namespace user
