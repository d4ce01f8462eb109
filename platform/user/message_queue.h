// The message queue of one thread: posted messages, input, messages sent from other threads, the
// quit flag, timers, and the thread's focus, active window and capture.
//
// A thread gets its queue when it first creates a window or asks for messages. The queue knows
// whether its thread is waiting for messages, so that automation can wait until every queue is idle.
#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "winuser.h"

namespace user {

struct SentMessage {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    LRESULT result = 0;
    bool done = false; // guarded by the target queue's mutex
    std::weak_ptr<class MessageQueue> from;
    // Guarded by the target queue's mutex too: the sender gave up waiting (a timeout), and an answer
    // counts as in flight until the sender has taken it (see allQueuesIdle).
    bool abandoned = false;
    bool inFlight = false;
};

struct Timer {
    HWND window;
    UINT_PTR id;
    UINT elapse;
    TIMERPROC procedure;
    DWORD due;
};

class MessageQueue {
public:
    explicit MessageQueue(DWORD threadId);
    ~MessageQueue();

    DWORD threadId() const { return threadId_; }

    // All of these may be called from any thread.
    void post(const MSG& message);
    void postInput(const MSG& message);
    void postQuit(int code);
    // Delivers a message from another thread and waits (answering the caller's own sent messages)
    // until this queue's thread has answered. False when this queue's thread has gone.
    bool sendFrom(MessageQueue& caller, const std::shared_ptr<SentMessage>& sent, DWORD timeoutMs);
    void wake();
    void closeDown(); // the thread ends: pending senders are released
    // Wakes a thread waiting in sendFrom or waitBriefly.
    void poke();

    // Owning thread only.
    // Answers every message sent from other threads; true when there was one.
    bool answerSent();
    // Takes the next posted or input message for the filter; quit comes when nothing else does.
    bool takePosted(MSG& out, HWND window, UINT min, UINT max, bool remove);
    bool takeQuit(MSG& out, bool remove);
    bool takeTimer(MSG& out, HWND window, UINT min, UINT max, bool remove);
    // Blocks until something arrives (or the timeout, in milliseconds, passes).
    void waitForWork(DWORD timeoutMs);
    // Waits up to ms for a sent message or a poke.
    void waitBriefly(DWORD ms);
    DWORD status() const; // QS_ bits of what is waiting
    bool timerDue() const;
    bool hasWork() const;

    std::vector<Timer> timers;
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    MSG current{};     // the message being processed (GetMessagePos, GetMessageTime)
    int sendDepth = 0; // InSendMessage

    // Automation's view: the thread sits in a message wait with nothing to do.
    bool idle() const;

    mutable std::mutex mutex;

private:
    bool matches(const MSG& m, HWND window, UINT min, UINT max) const;

    DWORD threadId_;
    std::condition_variable cv_;
    std::deque<MSG> posted_;
    std::deque<MSG> input_;
    std::deque<std::shared_ptr<SentMessage>> sent_;
    bool quit_ = false;
    int quitCode_ = 0;
    bool waiting_ = false;
    bool closed_ = false;
    bool poked_ = false;
};

// The calling thread's queue, created on first use.
MessageQueue& currentQueue();
std::shared_ptr<MessageQueue> currentQueueShared();
// The calling thread's queue if it has one.
MessageQueue* existingQueue();
std::shared_ptr<MessageQueue> queueOfThread(DWORD threadId);

// Every queue of the process sits in a message wait with nothing to do and no window to paint.
bool allQueuesIdle();
// Wakes every thread blocked in waitForIdleChange (a queue went idle or got work).
void notifyIdleChange();
// Blocks until allQueuesIdle() or the timeout passes; true when idle.
bool waitUntilAllIdle(DWORD timeoutMs);

} // namespace user
