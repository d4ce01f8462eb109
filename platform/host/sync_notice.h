// The background sync's failures on the device's screen: a message box of their own thread (the
// sync's worker never waits for the user), one at a time, each failure streak of an account once.
// A box still up when that account syncs again is taken away, and so is every box when the
// program closes.
#pragma once

#include <deque>
#include <mutex>
#include <string>
#include <thread>

#include "windows.h"

namespace host {

class SyncNotice {
public:
    SyncNotice();
    ~SyncNotice();
    SyncNotice(const SyncNotice&) = delete;
    SyncNotice& operator=(const SyncNotice&) = delete;

    // Shows `text` for `account` (after the box up now, if any); from any thread.
    void show(const std::string& account, std::u16string text);
    // Takes away what is shown or waits to be shown for `account`.
    void withdraw(const std::string& account);

private:
    struct Notice {
        std::string account;
        std::u16string text;
    };
    void work();

    std::mutex lock_;
    std::deque<Notice> waiting_;
    std::string showing_; // the account whose box is up
    bool boxUp_ = false;
    bool stopping_ = false;
    DWORD threadId_ = 0;
    std::thread thread_;
};

} // namespace host
