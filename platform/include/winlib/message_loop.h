// The message loop of a user-interface thread, with its message filters and idle handlers.
#pragma once

#include <vector>

#include "winuser.h"

namespace winlib {

// Sees each message before it is translated and dispatched; true consumes it.
class MessageFilter {
public:
    virtual bool preTranslateMessage(MSG& message) = 0;

protected:
    ~MessageFilter() = default;
};

// Runs when the queue has drained after input.
class IdleHandler {
public:
    virtual void onIdle() = 0;

protected:
    ~IdleHandler() = default;
};

class MessageLoop {
public:
    MessageLoop() = default;
    MessageLoop(const MessageLoop&) = delete;
    MessageLoop& operator=(const MessageLoop&) = delete;

    // Filters and handlers are not owned. Adding one twice has no effect; removing returns
    // whether it was there.
    void addFilter(MessageFilter* filter);
    bool removeFilter(MessageFilter* filter);
    void addIdleHandler(IdleHandler* handler);
    bool removeIdleHandler(IdleHandler* handler);

    // Runs until WM_QUIT and returns its exit code. While the queue is empty and idle processing
    // is armed, every idle handler runs once and idle processing is disarmed; any message other
    // than WM_PAINT, WM_MOUSEMOVE and WM_SYSTIMER arms it again. A failing GetMessageW (-1) is
    // ignored. Each message is offered to the filters, the last added first; a message no filter
    // consumes is translated and dispatched.
    int run();

    // The steps of run, for loops of one's own.
    bool preTranslateMessage(MSG& message);
    void runIdleHandlers();
    static bool armsIdle(const MSG& message);

private:
    std::vector<MessageFilter*> filters_;
    std::vector<IdleHandler*> idleHandlers_;
};

} // namespace winlib
