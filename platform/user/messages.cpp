// Sending, posting and retrieving messages; message-aware waits; timers.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>

#include "user/input.h"
#include "user/painting.h"
#include "user/remote_windows.h"
#include "user/window.h"
#include "winbase.h"

using namespace user;

namespace {

// Returns a shared_ptr copied under the tree lock, so the queue stays valid after the lock is
// released even if the window or its thread goes away.
std::shared_ptr<MessageQueue> queueOf(HWND handle) {
    std::lock_guard lock(treeLock());
    Window* w = find(handle);
    return w != nullptr ? w->queue : nullptr;
}

// Retrieval order is fixed here: sent messages, posted messages and input, quit, paint, then
// timers. Paint and timer messages are thus made up when nothing queued matches the filter.
bool peek(MSG& out, HWND window, UINT min, UINT max, bool remove) {
    MessageQueue& q = currentQueue();
    // Done first, so even a peek that finds nothing may run window procedures.
    q.answerSent();
    while (q.takePosted(out, window, min, max, remove)) {
        if (!remove) {
            // A raw event is routed when it is taken; peeking shows where it would go.
            MSG copy = out;
            if (input::route(copy, false)) {
                out = copy;
                return true;
            }
            MSG drop;
            q.takePosted(drop, window, min, max, true);
            continue;
        }
        // A message that route turns down has already left the queue and is dropped; the loop goes
        // on to the next one.
        if (input::route(out)) {
            return true;
        }
    }
    // WM_QUIT belongs to the thread, so a call limited to one window does not see it and the flag
    // stays set. The message range does not hold it back.
    if (window == nullptr && q.takeQuit(out, remove)) {
        return true;
    }
    bool paintWanted = (min == 0 && max == 0) || (WM_PAINT >= min && WM_PAINT <= max);
    if (paintWanted) {
        // WM_PAINT is never queued: it is built for as long as windowNeedingPaint names a window.
        // Taking it clears nothing here, so the window must be painted or validated for it to stop
        // coming.
        if (HWND paint = windowNeedingPaint(q, window)) {
            out = MSG{};
            out.hwnd = paint;
            out.message = WM_PAINT;
            out.time = GetTickCount();
            return true;
        }
    }
    return q.takeTimer(out, window, min, max, remove);
}

} // namespace

LRESULT SendMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window == HWND_BROADCAST) {
        for (HWND top : topLevelWindows()) {
            SendMessageW(top, message, wParam, lParam);
        }
        return 0;
    }
    if (isForeignHandle(window)) {
        // Windows of other processes have no queue here, so they are turned over before queueOf
        // could report them as invalid.
        return remote::send(window, message, wParam, lParam);
    }
    auto target = queueOf(window);
    if (!target) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return 0;
    }
    // existingQueue does not create a queue, and a null result cannot equal the target. A send
    // within the thread is a plain call that passes by the queue; waiting on our own queue for an
    // answer would have nobody to give it.
    MessageQueue* mine = existingQueue();
    if (mine == target.get()) {
        ++mine->sendDepth;
        LRESULT r = callProcedure(window, message, wParam, lParam);
        --mine->sendDepth;
        return r;
    }
    // The caller needs a queue of its own: the wait takes place on it, and the target pokes it
    // through from.
    auto caller = currentQueueShared();
    auto sent = std::make_shared<SentMessage>(SentMessage{window, message, wParam, lParam, 0, false, {}});
    sent->from = caller;
    target->sendFrom(*caller, sent, INFINITE);
    // The answering thread writes result under the target's mutex, so it is read under that one
    // and not the caller's. If the target had closed already, sendFrom returned false and the
    // result is still the initial 0.
    std::lock_guard lock(target->mutex);
    return sent->result;
}

LRESULT SendMessageTimeoutW(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT, UINT timeout,
                            DWORD_PTR* result) {
    auto target = queueOf(window);
    if (!target) {
        return 0;
    }
    if (existingQueue() == target.get()) {
        LRESULT r = callProcedure(window, message, wParam, lParam);
        if (result != nullptr) {
            *result = static_cast<DWORD_PTR>(r);
        }
        return 1;
    }
    auto caller = currentQueueShared();
    // Shared because the target may still be running the procedure, and will write its result
    // here, after this call has timed out and returned.
    auto sent = std::make_shared<SentMessage>(SentMessage{window, message, wParam, lParam, 0, false, {}});
    sent->from = caller;
    bool done = target->sendFrom(*caller, sent, timeout);
    std::lock_guard lock(target->mutex);
    // A target whose thread has ended and one that did not answer in time both end here as
    // ERROR_TIMEOUT, and *result is left untouched.
    if (!done || !sent->done) {
        SetLastError(ERROR_TIMEOUT);
        return 0;
    }
    if (result != nullptr) {
        *result = static_cast<DWORD_PTR>(sent->result);
    }
    return 1;
}

// Calls the procedure directly on the window's own thread and otherwise posts, so it does not wait
// for another thread. PostMessageW also sets the error for an unknown handle.
BOOL SendNotifyMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto target = queueOf(window);
    if (target && existingQueue() == target.get()) {
        callProcedure(window, message, wParam, lParam);
        return TRUE;
    }
    return PostMessageW(window, message, wParam, lParam);
}

BOOL PostMessageW(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (window == nullptr) {
        return PostThreadMessageW(GetCurrentThreadId(), message, wParam, lParam);
    }
    if (window == HWND_BROADCAST) {
        for (HWND top : topLevelWindows()) {
            PostMessageW(top, message, wParam, lParam);
        }
        return TRUE;
    }
    if (isForeignHandle(window)) {
        return remote::post(window, message, wParam, lParam) ? TRUE : FALSE;
    }
    auto target = queueOf(window);
    if (!target) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    MSG m{window, message, wParam, lParam, GetTickCount(), {}};
    // GetMessagePos later reports this point, so the cursor is recorded at posting time, not when
    // the message is taken.
    GetCursorPos(&m.pt);
    target->post(m);
    return TRUE;
}

BOOL PostThreadMessageW(DWORD threadId, UINT message, WPARAM wParam, LPARAM lParam) {
    // Our own queue is created if need be, so a thread can post to itself before it has asked for
    // messages. Another thread must already have one, or the call fails.
    auto target = threadId == GetCurrentThreadId() ? currentQueueShared() : queueOfThread(threadId);
    if (!target) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    target->post(MSG{nullptr, message, wParam, lParam, GetTickCount(), {}});
    return TRUE;
}

void PostQuitMessage(int exitCode) {
    // Sets a flag that peek looks at after posted messages and input, so what is already queued is
    // still delivered before the loop ends.
    currentQueue().postQuit(exitCode);
}

// Has three outcomes: TRUE for a message, FALSE for WM_QUIT and -1 for a bad argument. A loop that
// tests for nonzero would go on after -1 with a message that was never filled in.
BOOL GetMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax) {
    if (message == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    if (window != nullptr && !IsWindow(window)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return -1;
    }
    // waitForWork also returns for a poke or a timer that the filter may exclude, so a wake does
    // not promise a message and peek has to be asked again.
    for (;;) {
        if (peek(*message, window, filterMin, filterMax, true)) {
            currentQueue().current = *message;
            return message->message == WM_QUIT ? FALSE : TRUE;
        }
        currentQueue().waitForWork(INFINITE);
    }
}

BOOL PeekMessageW(LPMSG message, HWND window, UINT filterMin, UINT filterMax, UINT removeFlags) {
    if (message == nullptr) {
        return FALSE;
    }
    if (peek(*message, window, filterMin, filterMax, (removeFlags & PM_REMOVE) != 0)) {
        // Just looking leaves current alone, so GetMessagePos and GetMessageTime go on describing
        // the message last removed.
        if (removeFlags & PM_REMOVE) {
            currentQueue().current = *message;
        }
        return TRUE;
    }
    return FALSE;
}

BOOL WaitMessage() {
    MessageQueue& q = currentQueue();
    MSG m;
    // Peeks without removing, so what is found stays for the caller's next retrieval.
    if (!peek(m, nullptr, 0, 0, false)) {
        q.waitForWork(INFINITE);
    }
    return TRUE;
}

LRESULT DispatchMessageW(const MSG* message) {
    if (message == nullptr) {
        return 0;
    }
    // takeTimer put the procedure's address into lParam. This comes before the null window test
    // because a timer set without a window has a null hwnd and is served by its procedure alone.
    if (message->message == WM_TIMER && message->lParam != 0) {
        auto proc = reinterpret_cast<TIMERPROC>(message->lParam);
        proc(message->hwnd, WM_TIMER, message->wParam, GetTickCount());
        return 0;
    }
    if (message->hwnd == nullptr) {
        return 0;
    }
    LRESULT r = callProcedure(message->hwnd, message->message, message->wParam, message->lParam);
    if (message->message == WM_PAINT) {
        // A window that handled WM_PAINT without BeginPaint would be asked again forever; the
        // device validates the internal paint request at least.
        std::lock_guard lock(treeLock());
        // Looked up again after the call, as the procedure may have destroyed the window.
        if (Window* w = find(message->hwnd)) {
            w->internalPaint = false;
        }
    }
    return r;
}

BOOL InSendMessage() {
    MessageQueue* q = existingQueue();
    return q != nullptr && q->sendDepth > 0;
}

BOOL ReplyMessage(LRESULT) {
    return FALSE;
}

DWORD GetMessagePos() {
    MessageQueue* q = existingQueue();
    if (q == nullptr) {
        return 0;
    }
    // Packs x into the low word and y into the high one: x 100 and y 50 give 0x00320064.
    return static_cast<DWORD>(MAKELONG(q->current.pt.x, q->current.pt.y));
}

LONG GetMessageTime() {
    MessageQueue* q = existingQueue();
    return q == nullptr ? 0 : static_cast<LONG>(q->current.time);
}

DWORD GetQueueStatus(UINT flags) {
    MessageQueue& q = currentQueue();
    DWORD bits = q.status();
    // Paint and timer work are not kept in the queue's lists, so status cannot report them and
    // they are added here, as in MsgWaitForMultipleObjectsEx.
    if (queueNeedsPaint(q)) {
        bits |= QS_PAINT;
    }
    if (q.timerDue()) {
        bits |= QS_TIMER;
    }
    bits &= flags;
    return MAKELONG(bits, bits);
}

// A registered message travels to the device's other processes (posted, or as WM_COPYDATA's
// dwData), so its number comes from its name alone, the same in every process: a hash of the
// case-folded name into 0xC000-0xFFFF. A second name on the same number in this process takes the
// next free one.
UINT RegisterWindowMessageW(LPCWSTR name) {
    static std::mutex mutex;
    static std::map<UINT, std::u16string> names;
    if (name == nullptr || *name == 0) {
        return 0;
    }
    constexpr UINT first = 0xC000, count = 0x4000;
    std::uint32_t hash = 2166136261u; // FNV-1a
    for (const WCHAR* c = name; *c != 0; ++c) {
        // The folding of sameName: a-z and the Latin-1 small letters.
        bool small = (*c >= u'a' && *c <= u'z') || (*c >= 0xE0 && *c <= 0xFE && *c != 0xF7);
        // Folding before hashing gives spellings that differ in case the same number: "a" and "A"
        // both hash to 0xC40BF6CC, whose remainder modulo 0x4000 is 0x36CC, so both become message
        // 0xF6CC.
        hash = (hash ^ static_cast<std::uint32_t>(small ? *c - 0x20 : *c)) * 16777619u;
    }
    std::lock_guard lock(mutex);
    // Probing wraps from 0xFFFF back to 0xC000. Since 0x4000 divides 2^32, an overflow of hash + i
    // does not disturb the sequence. 0 comes back once all 16384 numbers are held by other names.
    for (UINT i = 0; i < count; ++i) {
        UINT message = first + (hash + i) % count;
        // try_emplace leaves an occupied number as it is and returns its entry, so one call both
        // claims a free number and shows whose name holds a taken one.
        auto [at, added] = names.try_emplace(message, name);
        if (added || sameName(at->second, name)) {
            return message;
        }
    }
    return 0;
}

DWORD MsgWaitForMultipleObjectsEx(DWORD count, const HANDLE* handles, DWORD milliseconds, DWORD wakeMask,
                                  DWORD flags) {
    MessageQueue& q = currentQueue();
    auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return static_cast<DWORD>(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start)
                .count());
    };
    bool waitAll = (flags & MWMO_WAITALL) != 0;
    for (;;) {
        // Messages sent from other threads are answered whatever the mask says: that is what keeps
        // a worker that sends to this thread from deadlocking against this wait.
        q.answerSent();
        if (count > 0) {
            // Tested with no wait and ahead of the queue, so a signalled object wins over a
            // waiting message. A failure is not WAIT_TIMEOUT either and ends the call at once.
            DWORD r = WaitForMultipleObjects(count, handles, waitAll ? TRUE : FALSE, 0);
            if (r != WAIT_TIMEOUT) {
                return r;
            }
        }
        DWORD status = q.status();
        if (queueNeedsPaint(q)) {
            status |= QS_PAINT;
        }
        if (q.timerDue()) {
            status |= QS_TIMER;
        }
        // The value just past the last handle stands for messages: with 2 handles, WAIT_OBJECT_0 +
        // 2. Work already waiting when the call begins satisfies it too.
        if ((status & wakeMask & ~QS_SENDMESSAGE) != 0) {
            return WAIT_OBJECT_0 + count;
        }
        if (milliseconds != INFINITE && elapsed() >= milliseconds) {
            return WAIT_TIMEOUT;
        }
        // Kernel objects have no way to wake this queue, so they are polled in short slices.
        DWORD slice = count > 0 ? 2 : 50;
        if (milliseconds != INFINITE) {
            // The inner min keeps the unsigned subtraction from going below zero: with a limit of
            // 100 ms and 103 elapsed it gives 100 - 100 = 0, not a huge slice. At 90 elapsed
            // without handles, the slice is 10 instead of 50.
            slice = std::min(slice, milliseconds - std::min(milliseconds, elapsed()));
        }
        q.waitBriefly(slice);
    }
}

DWORD MsgWaitForMultipleObjects(DWORD count, const HANDLE* handles, BOOL waitAll, DWORD milliseconds,
                                DWORD wakeMask) {
    return MsgWaitForMultipleObjectsEx(count, handles, milliseconds, wakeMask, waitAll ? MWMO_WAITALL : 0);
}

UINT_PTR SetTimer(HWND window, UINT_PTR id, UINT elapse, TIMERPROC procedure) {
    // Timers live in the calling thread's queue, so their messages reach the thread that set them.
    MessageQueue& q = currentQueue();
    // The floor of 10 ms keeps a timer of 0 from being due again at once, which would leave the
    // thread no time to wait.
    elapse = std::max<UINT>(elapse, 10);
    // Without a window the id passed in is ignored and a new one handed out; the caller must keep
    // the returned id for KillTimer.
    if (window == nullptr) {
        static UINT_PTR nextId = 0x7000;
        id = nextId++;
    }
    for (auto& t : q.timers) {
        // Window and id together name a timer. Setting it again changes the entry and restarts its
        // period rather than adding a second one.
        if (t.window == window && t.id == id) {
            t.elapse = elapse;
            t.procedure = procedure;
            t.due = GetTickCount() + elapse;
            return id;
        }
    }
    q.timers.push_back(Timer{window, id, elapse, procedure, GetTickCount() + elapse});
    return window == nullptr ? id : (id == 0 ? 1 : id);
}

BOOL KillTimer(HWND window, UINT_PTR id) {
    MessageQueue& q = currentQueue();
    // Searches the calling thread's timers, so one set by another thread is not found and the
    // answer is FALSE. WM_TIMER is built on retrieval, so no stale message is left in the queue.
    auto n = std::erase_if(q.timers, [&](const Timer& t) { return t.window == window && t.id == id; });
    return n > 0 ? TRUE : FALSE;
}
