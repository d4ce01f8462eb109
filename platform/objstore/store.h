// The device's object store: one SQLite file shared by every process of the device. Each thread
// gets its own connection (WAL lets the month view's worker read while the user-interface thread
// writes); all of them see the one file the process attached.
#pragma once

#include <filesystem>
#include <string>

#include "sql/connection.h"
#include "windbase.h"

namespace objstore {

enum class ObjectType : int { Database = OBJTYPE_DATABASE, Record = OBJTYPE_RECORD };

class Store {
public:
    // Attaches the process to the store at `path`, creating a new store when the file is missing
    // or empty. A file that is not a database, or a database that is not an object store, is
    // refused with `error` naming the path and the fault, and left untouched.
    static bool attach(const std::filesystem::path& path, std::string& error);
    static void detach();
    static bool isAttached();
    static std::filesystem::path path();

    // Tables of other modules that share the file (the Pocket Outlook items), created with the
    // store's own when a store is attached. Register before attaching.
    static void addSchema(std::string sql);

    // This thread's connection to the attached store; attaches the device's store on first use.
    // Null when no store can be attached (the reason went to stderr and GetLastError).
    static sql::Connection* connection();

    // A new object id of the store, recorded with its type and parent (a record's database).
    // Must run inside a write transaction of `connection`.
    static CEOID newObject(sql::Connection& connection, ObjectType type, CEOID parent);
    static bool removeObject(sql::Connection& connection, CEOID oid);
    // The object's type and parent; false when there is no such object.
    static bool objectInfo(sql::Connection& connection, CEOID oid, ObjectType& type, CEOID& parent);
};

// Reports a store fault on stderr with the store's path, and sets the thread's last error.
void reportFault(const std::string& what, DWORD error);

} // namespace objstore
