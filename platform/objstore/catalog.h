// The store's databases: name, type and sort orders, kept by object id.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include "sql/connection.h"
#include "windbase.h"

namespace objstore {

struct DatabaseInfo {
    CEOID oid = 0;
    std::u16string name;
    DWORD type = 0;
    std::vector<SORTORDERSPEC> sorts;
    std::uint64_t modified = 0; // FILETIME ticks of the last change
};

namespace catalog {

// Both run inside a write transaction. create fails (0) when the name is taken or invalid.
CEOID create(sql::Connection& connection, std::u16string_view name, DWORD type,
             std::span<const SORTORDERSPEC> sorts);
bool remove(sql::Connection& connection, CEOID database);
bool touch(sql::Connection& connection, CEOID database);

std::optional<DatabaseInfo> findByName(sql::Connection& connection, std::u16string_view name);
std::optional<DatabaseInfo> findByOid(sql::Connection& connection, CEOID database);
// The records of a database. Apart from finding it: opening a database by name happens on every
// start, and counting a large one costs more than the rest of the start.
std::optional<DWORD> countRecords(sql::Connection& connection, CEOID database);
std::vector<CEOID> list(sql::Connection& connection, DWORD type);

// The database of that name, created with the sort orders when missing (its own transaction).
CEOID ensure(std::u16string_view name, std::span<const SORTORDERSPEC> sorts);

} // namespace catalog
} // namespace objstore
