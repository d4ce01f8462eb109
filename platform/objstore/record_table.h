// The records of the store's own databases (the categories and any database a program creates).
#pragma once

#include <utility>
#include <vector>

#include "objstore/record.h"
#include "sql/connection.h"

namespace objstore::records {

// Inside a write transaction. A record of 0 creates one; otherwise the given properties replace
// (or, with CEDB_PROPDELETE, remove) those of the record. Returns the record's oid, 0 on failure.
CEOID write(sql::Connection& connection, CEOID database, CEOID record, const Record& values,
            const std::vector<CEPROPID>& deleted);
bool remove(sql::Connection& connection, CEOID database, CEOID record);
// False on a database fault or a damaged record.
bool read(sql::Connection& connection, CEOID record, CEOID& database, Record& values);
bool list(sql::Connection& connection, CEOID database, std::vector<std::pair<CEOID, Record>>& rows);

} // namespace objstore::records
