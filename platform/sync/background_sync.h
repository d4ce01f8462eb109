// The device's sync while a program runs: a worker thread of its own that syncs every account at
// start, every few minutes, and soon after a change in the store; a failed run (server down, 401,
// timeout) is tried again later, each time after twice the wait before (up to an hour), and is
// reported once until a run of that account succeeds again. The store's changes stay where they
// are until a run gets them to the server; the program's views follow what a run writes through
// the store's notifications, as they follow any other writer. Nothing here ever waits on the
// thread that calls it but the destructor, which ends a run in progress at once (its request to the
// server given up, as if the server had gone: what the run did is kept, the rest waits for the next
// run) and waits only for that.
#pragma once

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "sync/remote.h"
#include "sync/stop_signal.h"
#include "sync/sync_state.h"

namespace calsync {

struct BackgroundSettings {
    std::chrono::milliseconds interval = std::chrono::minutes(15);
    std::chrono::milliseconds afterChange = std::chrono::seconds(30); // a change waits this long for more
    std::chrono::milliseconds firstRetry = std::chrono::minutes(1);
    std::chrono::milliseconds longestRetry = std::chrono::hours(1);
    std::chrono::milliseconds storeCheck = std::chrono::seconds(5); // how often the store is looked at
};

// The interval in minutes from HKEY_CURRENT_USER\Software\Daywarden\Sync "Interval" (a DWORD; 0
// turns background sync off), else 15.
BackgroundSettings backgroundSettingsFromRegistry(bool& enabled);

class BackgroundSync {
public:
    // The account (an empty one when the sync state itself failed), what the run met and its error;
    // on the worker thread, once until a run of that account succeeds again.
    using Report = std::function<void(const Account& account, Failure failure, const std::string& error)>;
    // A run of an account whose failure was reported succeeded; on the worker thread.
    using Recovered = std::function<void(const std::string& account)>;

    // Starts syncing the open device in `root`, whose store the process has registered. Its runs
    // count as work of the device's threads (kernel/busy_threads.h), so that automation's idle
    // waits for a run in progress and for the failure it reports.
    BackgroundSync(std::filesystem::path root, BackgroundSettings settings, Report failed,
                   Recovered recovered = nullptr);
    ~BackgroundSync();
    BackgroundSync(const BackgroundSync&) = delete;
    BackgroundSync& operator=(const BackgroundSync&) = delete;

    // A run soon, as after a change.
    void kick();
    // Runs finished so far (each over every account), and a wait for that many (tests).
    int runs() const;
    bool waitForRuns(int count, std::chrono::milliseconds timeout) const;

private:
    void work();
    bool runOnce(); // false when an account failed

    std::filesystem::path root_;
    BackgroundSettings settings_;
    Report failed_;
    Recovered recovered_;
    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    bool stopping_ = false;
    bool kicked_ = false;
    int runs_ = 0;
    std::map<std::string, bool> reported_; // accounts whose failure was reported
    StopSignal stop_;
    std::thread worker_;
};

// The background sync of the open device in `root` as a program's host starts it: with the
// registry's interval (none when it turns background sync off), failures reported on stderr and to
// `failed` (the screen's notice), recoveries to `recovered`.
std::unique_ptr<BackgroundSync> startBackgroundSync(const std::filesystem::path& root,
                                                    BackgroundSync::Report failed = nullptr,
                                                    BackgroundSync::Recovered recovered = nullptr);

} // namespace calsync
