// Opens a database file of the device's stores (the object store, and the files kept like it: the
// reminders' log, the sync state).
#pragma once

#include <memory>
#include <string>

#include "sql/connection.h"

namespace objstore {

// Opens an existing or new file in WAL mode with a busy timeout. Null with `error` set on
// failure; the file is never truncated or rewritten here.
std::unique_ptr<sql::Connection> openConnection(const std::string& path, std::string& error);

} // namespace objstore
