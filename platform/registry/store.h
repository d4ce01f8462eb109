// The registry database of one device: keys in a tree under four roots, named values on keys.
// Every operation is one transaction, so several processes of a device can share the file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "sql/connection.h"
#include "sql/transaction.h"
#include "windef.h"

namespace registry {

using KeyId = std::int64_t;

// The roots' fixed ids, in the order of their predefined handles.
enum class Root : KeyId { ClassesRoot = 1, CurrentUser = 2, LocalMachine = 3, Users = 4 };

struct Value {
    DWORD type = 0;
    std::vector<std::uint8_t> data;
};

struct SubkeyInfo {
    std::u16string name;
    std::uint64_t written = 0; // FILETIME ticks of the last change to the key or its values
};

class Store {
public:
    // Opens the registry at `path`, creating it when missing and `create` is set. A file that is
    // not a registry is never written to. Null with `error` naming the path and the fault otherwise.
    static std::unique_ptr<Store> open(const std::filesystem::path& path, bool create, std::string& error);

    const std::filesystem::path& path() const { return path_; }

    // Each returns the platform's error code. A key id that no longer exists gives
    // ERROR_KEY_DELETED; a failing database gives ERROR_CANTREAD or ERROR_CANTWRITE.
    LONG createKey(KeyId parent, std::span<const std::u16string> path, KeyId& key, bool& created);
    LONG openKey(KeyId parent, std::span<const std::u16string> path, KeyId& key);
    LONG deleteKey(KeyId parent, std::span<const std::u16string> path);
    LONG queryValue(KeyId key, std::u16string_view name, Value& value);
    LONG setValue(KeyId key, std::u16string_view name, DWORD type, std::span<const std::uint8_t> data);
    LONG deleteValue(KeyId key, std::u16string_view name);
    LONG enumSubkey(KeyId key, DWORD index, SubkeyInfo& subkey);
    LONG enumValue(KeyId key, DWORD index, std::u16string& name, Value& value);

    // Moves whenever a write may have been committed: by this connection or by any other
    // connection or process (SQLite's data_version, a small query).
    std::uint64_t changeVersion();
    // Rows changed through this connection so far: a plain read, no query.
    std::uint64_t ownChanges() const;

private:
    // `db` null: the registry was checked and is connected to at its first use. `tagged`: its
    // header carries the format's tag already (the first connection writes it otherwise).
    Store(std::filesystem::path path, std::unique_ptr<sql::Connection> db, bool tagged)
        : path_(std::move(path)), db_(std::move(db)), tagged_(tagged) {}

    // Makes the connection when there is none yet; false when it cannot be made.
    bool connect();

    // Whether an operation on `key` may go on in `txn`: ERROR_SUCCESS; `cannot` when the
    // transaction did not begin; ERROR_KEY_DELETED when the key is gone.
    LONG ready(const sql::Transaction& txn, KeyId key, LONG cannot);
    bool keyExists(KeyId key);
    // Follows `path` from `parent`; false when a component is missing.
    bool findKey(KeyId parent, std::span<const std::u16string> path, KeyId& key, bool& failed);
    bool touch(KeyId key);

    std::filesystem::path path_;
    std::unique_ptr<sql::Connection> db_;
    bool tagged_;
};

} // namespace registry
