#include "pim/database_watcher.h"

#include <cstring>

namespace {

struct WatchedDatabaseTraits {
    const WCHAR* registryValue;
    const WCHAR* defaultName;
    CEPROPID sortProperty;
};

// The registry value, the fallback name and the sort property belong together for each database; a
// value outside the enumeration gets empty texts and no sort property.
WatchedDatabaseTraits traitsOf(WatchedDatabase database) {
    switch (database) {
    case WatchedDatabase::Appointments:
        // Sorted on the start (property 0x420D, a FILETIME).
        return {u"AppointmentsDatabase", u"Appointments Database", 0x420D0040};
    case WatchedDatabase::Tasks:
        // Sorted on the subject (property 0x0037, a string).
        return {u"TasksDatabase", u"Tasks Database", 0x0037001F};
    }
    return {u"", u"", 0};
}

std::u16string databaseNameFromRegistry(const WatchedDatabaseTraits& traits) {
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, u"Explorer\\Database", 0, 0, &key) != ERROR_SUCCESS)
        return traits.defaultName;
    // One character more than the bytes asked for, so that a value stored without its terminating
    // zero still ends in one.
    WCHAR name[MAX_PATH + 1] = {};
    DWORD type = REG_SZ;
    // Asks for 260 characters, 520 bytes, of the 261 in the zeroed buffer. A longer value makes
    // the query fail, and the default name is used.
    DWORD bytes = MAX_PATH * sizeof(WCHAR);
    LONG result =
        RegQueryValueExW(key, traits.registryValue, nullptr, &type, reinterpret_cast<BYTE*>(name), &bytes);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
        return traits.defaultName;
    return name;
}

} // namespace

DatabaseWatcher::DatabaseWatcher(WatchedDatabase database) : database_(database) {}

// Members are destroyed after this body, so the handle is closed before the request is freed.
DatabaseWatcher::~DatabaseWatcher() {
    if (databaseHandle_ != INVALID_HANDLE_VALUE)
        CloseHandle(databaseHandle_);
}

bool DatabaseWatcher::open(DWORD flags, const CENOTIFYREQUEST* request) {
    if (databaseHandle_ != INVALID_HANDLE_VALUE) {
        CloseHandle(databaseHandle_);
        databaseHandle_ = INVALID_HANDLE_VALUE;
    }
    const WatchedDatabaseTraits traits = traitsOf(database_);
    databaseName_ = databaseNameFromRegistry(traits);
    databaseOid_ = 0;
    answers_.clear();
    notifyRequest_.reset();
    if (request != nullptr) {
        notifyRequest_.reset(
            static_cast<CENOTIFYREQUEST*>(LocalAlloc(LMEM_ZEROINIT, sizeof(CENOTIFYREQUEST))));
        if (!notifyRequest_)
            return false;
        std::memcpy(notifyRequest_.get(), request, sizeof(CENOTIFYREQUEST));
    }
    CEGUID volume;
    CREATE_SYSTEMGUID(&volume);
    databaseHandle_ = CeOpenDatabaseEx(&volume, &databaseOid_, databaseName_.data(), traits.sortProperty,
                                       flags, notifyRequest_.get());
    return databaseHandle_ != INVALID_HANDLE_VALUE;
}

bool DatabaseWatcher::matches(CEOID oid) const {
    // Object ids are never given twice, so each oid is asked about once: the store counts a
    // database's records to describe it, which a burst of notifications must not pay for each time.
    if (oid == 0)
        return false;
    if (auto known = answers_.find(oid); known != answers_.end())
        return known->second;
    CEOIDINFO info;
    std::memset(&info, 0, sizeof(info));
    CEGUID volume;
    CREATE_SYSTEMGUID(&volume);
    // A failed call leaves the record zero, which matches nothing.
    bool found = CeOidGetInfoEx(&volume, oid, &info) != FALSE;
    bool match = info.wObjType == OBJTYPE_DATABASE &&
                 lstrcmpW(info.infDatabase.szDbaseName, databaseName_.c_str()) == 0;
    if (found && answers_.size() < 64)
        answers_.emplace(oid, match);
    return match;
}
