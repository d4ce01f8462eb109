// The index `cedev search` finds items with: the appointments' and tasks' subject, location, notes
// and categories, folded (case, accents and compatibility forms ignored), in an FTS5 table with
// trigrams in the store's file. Its tables, triggers and version are its own (cedev_search_*): the
// items' tables are read, never changed. Triggers on them note which items changed, so that a
// search after a change folds only those again; a missing trigger (the items' tables were made
// anew), another version or another folding rebuilds the index whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "sql/connection.h"
#include "windbase.h"

namespace cedev::search {

enum class Kind { Appointment = 0, Task = 1 };

// The text as the index keeps it. `turkic` folds I to dotless i and dotted I to i, as the Turkish
// and Azerbaijani alphabets have it.
std::u16string fold(std::u16string_view text, bool turkic);

// Whether the device locale (an ICU id such as "tr_TR") folds the Turkic way.
bool isTurkic(const std::string& locale);

// Brings the index up to date, then gives the oids of the items of `kind` whose texts contain
// `text` once both are folded. Nothing, with `error` set, when the store cannot be read or written.
std::optional<std::vector<CEOID>> find(sql::Connection& connection, std::u16string_view text, Kind kind,
                                       bool turkic, std::string& error);

} // namespace cedev::search
