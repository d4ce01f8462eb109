/*
 * Pumps a thread's messages until WM_QUIT, whose wParam becomes the result of run. A message goes
 * to the filters, newest first, and is translated and dispatched only if none claims it. Idle
 * handlers run once when the queue is empty, then wait for a message that armsIdle accepts. Both
 * lists hold plain pointers, without nulls or duplicates, and own nothing.
 */
#include "winlib/message_loop.h"

#include <algorithm>

namespace winlib {

namespace {

template <class T> bool erase(std::vector<T*>& list, T* item) {
    auto it = std::find(list.begin(), list.end(), item);
    if (it == list.end()) {
        return false;
    }
    list.erase(it);
    return true;
}

} // namespace

void MessageLoop::addFilter(MessageFilter* filter) {
    if (filter != nullptr && std::find(filters_.begin(), filters_.end(), filter) == filters_.end()) {
        filters_.push_back(filter);
    }
}

bool MessageLoop::removeFilter(MessageFilter* filter) {
    return erase(filters_, filter);
}

void MessageLoop::addIdleHandler(IdleHandler* handler) {
    if (handler != nullptr &&
        std::find(idleHandlers_.begin(), idleHandlers_.end(), handler) == idleHandlers_.end()) {
        idleHandlers_.push_back(handler);
    }
}

bool MessageLoop::removeIdleHandler(IdleHandler* handler) {
    return erase(idleHandlers_, handler);
}

bool MessageLoop::preTranslateMessage(MSG& message) {
    // By index, from the back: a filter may remove itself (or one before it) while it runs.
    for (std::size_t i = filters_.size(); i > 0; --i) {
        // A filter can shrink the list while it runs: if the last of three removes itself and the
        // second, the size is 1, so i = 2 is skipped and the first filter comes next.
        if (i > filters_.size()) {
            continue;
        }
        if (filters_[i - 1]->preTranslateMessage(message)) {
            return true;
        }
    }
    return false;
}

void MessageLoop::runIdleHandlers() {
    for (std::size_t i = 0; i < idleHandlers_.size(); ++i) {
        idleHandlers_[i]->onIdle();
    }
}

bool MessageLoop::armsIdle(const MSG& message) {
    // Paints and mouse moves must not arm another idle pass, or a handler that causes repainting
    // would keep the loop busy.
    return message.message != WM_PAINT && message.message != WM_MOUSEMOVE && message.message != WM_SYSTIMER;
}

int MessageLoop::run() {
    bool idle = true;
    MSG message{};
    for (;;) {
        // PM_NOREMOVE only looks, leaving the message for GetMessageW to fetch.
        if (idle && !PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE)) {
            runIdleHandlers();
            idle = false;
        }
        BOOL got = GetMessageW(&message, nullptr, 0, 0);
        if (got == -1) {
            continue;
        }
        if (got == 0) {
            return static_cast<int>(message.wParam);
        }
        if (!preTranslateMessage(message)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        if (armsIdle(message)) {
            idle = true;
        }
    }
}

} // namespace winlib
