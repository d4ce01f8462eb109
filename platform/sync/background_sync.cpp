#include "sync/background_sync.h"

#include <algorithm>
#include <cstdio>

#include "kernel/busy_threads.h"
#include "objstore/store.h"
#include "sync/account_run.h"
#include "sync/sync_lock.h"
#include "winreg.h"

namespace calsync {

namespace {

using Clock = std::chrono::steady_clock;

// The store's data version as this thread's connection sees it: it moves with every commit of any
// connection or process.
std::optional<std::uint32_t> storeVersion() {
    sql::Connection* c = objstore::Store::connection();
    if (!c)
        return std::nullopt;
    // The version is the one of the connection's last read: one small read refreshes it.
    sql::Statement* q = c->cached("SELECT 1 FROM meta LIMIT 1");
    if (!q)
        return std::nullopt;
    sql::ResetAfter reset(q);
    q->step();
    return c->dataVersion();
}

} // namespace

BackgroundSettings backgroundSettingsFromRegistry(bool& enabled) {
    BackgroundSettings settings;
    enabled = true;
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, u"Software\\Daywarden\\Sync", 0, 0, &key) != ERROR_SUCCESS)
        return settings;
    DWORD minutes = 0, type = 0, size = sizeof minutes;
    if (RegQueryValueExW(key, u"Interval", nullptr, &type, reinterpret_cast<BYTE*>(&minutes), &size) ==
            ERROR_SUCCESS &&
        type == REG_DWORD) {
        enabled = minutes != 0;
        settings.interval = std::chrono::minutes(std::min<DWORD>(minutes, 24 * 60));
    }
    RegCloseKey(key);
    return settings;
}

BackgroundSync::BackgroundSync(std::filesystem::path root, BackgroundSettings settings, Report failed,
                               Recovered recovered)
    : root_(std::move(root)), settings_(settings), failed_(std::move(failed)),
      recovered_(std::move(recovered)) {
    // The run at start is work from now on, before the worker's thread is even running.
    kernel::busy::starting();
    worker_ = std::thread([this] { work(); });
}

BackgroundSync::~BackgroundSync() {
    {
        std::lock_guard guard(lock_);
        stopping_ = true;
    }
    stop_.stop();
    changed_.notify_all();
    worker_.join();
}

void BackgroundSync::kick() {
    {
        std::lock_guard guard(lock_);
        kicked_ = true;
    }
    changed_.notify_all();
}

int BackgroundSync::runs() const {
    std::lock_guard guard(lock_);
    return runs_;
}

bool BackgroundSync::waitForRuns(int count, std::chrono::milliseconds timeout) const {
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, timeout, [&] { return runs_ >= count; });
}

bool BackgroundSync::runOnce() {
    // A device that never had an account has no sync state, and gets none from here.
    std::error_code ec;
    if (!std::filesystem::exists(syncStatePath(root_), ec))
        return true;
    SyncLock held(root_);
    if (!held.held())
        return true; // cedev sync is at it; the next run follows
    std::string error;
    std::unique_ptr<SyncState> state = SyncState::open(root_, error);
    if (!state) {
        if (failed_)
            failed_(Account{}, Failure::Other, error);
        return false;
    }
    bool allDone = true;
    SyncOptions options;
    options.stop = &stop_;
    for (const Account& account : state->accounts()) {
        if (stop_.stopped())
            return false;
        SyncSummary summary;
        std::string fault;
        Failure failure = Failure::None;
        bool done = runAccount(*state, root_, account, options, summary, fault, &failure);
        if (stop_.stopped())
            return false; // a run given up as the program closes failed nowhere
        bool report = false, recovered = false;
        {
            std::lock_guard guard(lock_);
            report = !done && !reported_[account.name];
            recovered = done && reported_[account.name];
            reported_[account.name] = !done;
        }
        if (report && failed_)
            failed_(account, failure, fault);
        if (recovered && recovered_)
            recovered_(account.name);
        allDone = allDone && done;
    }
    return allDone;
}

void BackgroundSync::work() {
    kernel::busy::running(); // counted since the constructor: the run at start
    bool atWork = true;
    Clock::time_point next = Clock::now(); // the first run at start
    std::chrono::milliseconds retry = settings_.firstRetry;
    std::optional<std::uint32_t> seen = storeVersion();
    std::unique_lock guard(lock_);
    while (!stopping_) {
        Clock::time_point wake = std::min(next, Clock::now() + settings_.storeCheck);
        changed_.wait_until(guard, wake, [&] { return stopping_ || kicked_; });
        if (stopping_)
            break;
        guard.unlock();
        // A change in the store (the program's, or another process's) asks for a run soon.
        std::optional<std::uint32_t> version = storeVersion();
        bool storeChanged = version != seen;
        guard.lock();
        if (kicked_ || storeChanged) {
            kicked_ = false;
            seen = version;
            next = std::min(next, Clock::now() + settings_.afterChange);
        }
        if (Clock::now() < next) {
            if (atWork) {
                kernel::busy::ended(); // the run at start waits for the change's delay
                atWork = false;
            }
            continue;
        }
        if (!atWork) {
            kernel::busy::starting();
            kernel::busy::running();
        }
        guard.unlock();
        bool done = runOnce();
        std::optional<std::uint32_t> after = storeVersion();
        kernel::busy::ended();
        atWork = false;
        guard.lock();
        seen = after; // what the run wrote itself is no change to send
        ++runs_;
        if (done) {
            retry = settings_.firstRetry;
            next = Clock::now() + settings_.interval;
        } else {
            next = Clock::now() + retry;
            retry = std::min(retry * 2, settings_.longestRetry);
        }
        changed_.notify_all();
    }
    if (atWork)
        kernel::busy::ended();
}

std::unique_ptr<BackgroundSync> startBackgroundSync(const std::filesystem::path& root,
                                                    BackgroundSync::Report failed,
                                                    BackgroundSync::Recovered recovered) {
    bool enabled = true;
    BackgroundSettings settings = backgroundSettingsFromRegistry(enabled);
    if (!enabled)
        return nullptr;
    return std::make_unique<BackgroundSync>(
        root, settings,
        [failed = std::move(failed)](const Account& account, Failure failure, const std::string& what) {
            std::fprintf(stderr, "daywarden: the sync of '%s' failed: %s; it is tried again later\n",
                         account.name.c_str(), what.c_str());
            if (failed)
                failed(account, failure, what);
        },
        std::move(recovered));
}

} // namespace calsync
