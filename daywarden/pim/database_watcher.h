// Watches one of the store's databases (the appointments or the tasks) for changes: opened with a
// notification request, the system posts WM_DBNOTIFICATION to the request's window for every
// change of a record in it, and matches() tells which watcher a notification belongs to.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include <windows.h>

enum class WatchedDatabase {
    Appointments,
    Tasks,
};

class DatabaseWatcher {
public:
    explicit DatabaseWatcher(WatchedDatabase database);
    ~DatabaseWatcher();
    DatabaseWatcher(const DatabaseWatcher&) = delete;
    DatabaseWatcher& operator=(const DatabaseWatcher&) = delete;

    // Reads the database's name from HKLM\Explorer\Database (the built-in name when the registry
    // has none) and opens it with the flags and a copy of the request, which must outlive the
    // open handle. True when the database is open.
    bool open(DWORD flags, const CENOTIFYREQUEST* request);

    // True when the object is this watcher's database: a notification's parent names it.
    bool matches(CEOID oid) const;

    const std::u16string& databaseName() const { return databaseName_; }
    // The request the database was opened with, for CeFreeNotification; null when none.
    CENOTIFYREQUEST* notifyRequest() const { return notifyRequest_.get(); }
    CEOID databaseOid() const { return databaseOid_; }
    bool isOpen() const { return databaseHandle_ != INVALID_HANDLE_VALUE; }

private:
    struct LocalFreeDeleter {
        void operator()(CENOTIFYREQUEST* request) const { LocalFree(request); }
    };

    WatchedDatabase database_;
    std::u16string databaseName_;
    std::unique_ptr<CENOTIFYREQUEST, LocalFreeDeleter> notifyRequest_;
    HANDLE databaseHandle_ = INVALID_HANDLE_VALUE;
    CEOID databaseOid_ = 0;
    // What matches() found for oids other than the database's own.
    mutable std::unordered_map<CEOID, bool> answers_;
};
