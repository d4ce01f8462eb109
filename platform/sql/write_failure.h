// A write that could not begin or commit, told to the device's user (kernel/alert.h).
#pragma once

#include <string>
#include <string_view>

namespace sql {

// Raises "FILE: STORE is locked by another program; LOST" (or is full, or cannot be written) for
// the SQLite result `code` of a failed write, once a process for each kind of problem and file.
// Other codes raise nothing: they are the caller's to report.
void alertWriteFailure(const std::string& file, std::string_view store, std::string_view lost, int code);

} // namespace sql
