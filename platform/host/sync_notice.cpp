#include "host/sync_notice.h"

#include <algorithm>
#include <future>

#include "sync/failure_notice.h"
#include "user/window.h"
#include "winuser.h"

namespace host {

namespace {

// Posted to the notice's thread: a notice waits to be shown. The thread waits for it in a message
// wait, so that automation's idle sees a notice handed over (a message in the queue) and its box
// (a window of the queue) rather than the moment between.
constexpr UINT kNoticeWaiting = WM_APP + 1;

} // namespace

SyncNotice::SyncNotice() {
    std::promise<DWORD> ready;
    thread_ = std::thread([this, &ready] {
        MSG message;
        PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE); // the thread's queue, for what is posted
        ready.set_value(GetCurrentThreadId());
        work();
    });
    threadId_ = ready.get_future().get();
}

SyncNotice::~SyncNotice() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
        waiting_.clear();
    }
    // A quit ends the box's loop too, even while the box is being made.
    PostThreadMessageW(threadId_, WM_QUIT, 0, 0);
    thread_.join();
}

void SyncNotice::show(const std::string& account, std::u16string text) {
    {
        std::lock_guard guard(lock_);
        if (stopping_)
            return;
        waiting_.push_back({account, std::move(text)});
    }
    PostThreadMessageW(threadId_, kNoticeWaiting, 0, 0);
}

void SyncNotice::withdraw(const std::string& account) {
    std::lock_guard guard(lock_);
    waiting_.erase(std::remove_if(waiting_.begin(), waiting_.end(),
                                  [&](const Notice& n) { return n.account == account; }),
                   waiting_.end());
    if (!boxUp_ || showing_ != account)
        return;
    // The box's window is the thread's only one; WM_CLOSE answers its lone OK.
    for (HWND w : user::topLevelWindows())
        if (GetWindowThreadProcessId(w, nullptr) == threadId_)
            PostMessageW(w, WM_CLOSE, 0, 0);
}

void SyncNotice::work() {
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        // A wake-up that came while a box was up went to the box's loop; the queue is looked at
        // after every box all the same.
        for (;;) {
            Notice notice;
            {
                std::lock_guard guard(lock_);
                if (stopping_ || waiting_.empty())
                    break;
                notice = std::move(waiting_.front());
                waiting_.pop_front();
                showing_ = notice.account;
                boxUp_ = true;
            }
            MessageBoxW(nullptr, notice.text.c_str(), calsync::failureNoticeCaption,
                        MB_OK | MB_ICONEXCLAMATION | MB_SETFOREGROUND | MB_TOPMOST);
            std::lock_guard guard(lock_);
            boxUp_ = false;
            showing_.clear();
        }
    }
}

} // namespace host
