// The categories database ("\Categories Database"): one record per category, whose first
// property is its name. Items keep their categories as text; the list is what an editor offers.
#pragma once

#include <string>
#include <vector>

#include "objstore/change_notifier.h"
#include "sql/connection.h"
#include "windbase.h"

namespace poom::categories {

constexpr CEPROPID nameProperty = 0x4001001F; // CEVT_LPWSTR

// The database, created when missing; 0 when the store cannot be used.
CEOID database();
// The names, sorted without regard to case.
bool list(std::vector<std::u16string>& names);
// Inside a write transaction: adds each name of `text` (", "-separated) the list lacks.
bool addFromText(sql::Connection& connection, std::u16string_view text, objstore::ChangeSet& changes);
// The names of a category text, trimmed, empty ones dropped.
std::vector<std::u16string> splitNames(std::u16string_view text);

} // namespace poom::categories
