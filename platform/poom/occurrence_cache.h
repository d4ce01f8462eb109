// The occurrences of recurring series, expanded per thread when a search reaches them. Each
// thread's connection has a temporary table `occurrences` (which the searches name as if it were
// the store's own), and `occurrence_spans` beside it when some occurrence is long (access()),
// holding every occurrence that starts in the stretches of time covered so far; a search bounded in time
// first covers its window. They stay while no series or exception changes (the store's series change
// counter), and grow as searches reach further: the first window exactly (a short process lists one day),
// later ones rounded out to whole blocks, so that stepping through days expands each block once.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>

#include "poom/item_data.h"
#include "poom/local_time.h"
#include "sql/connection.h"

namespace poom::occurrences {

// Makes the temporary tables exist on this connection before anything names them.
bool prepare(sql::Connection& connection, std::string& error);

// Every occurrence touching [from, to] (device time) is in the tables afterwards.
bool cover(sql::Connection& connection, LocalSeconds from, LocalSeconds to, std::string& error);
// For a search without a time bound: from the first start of any series to two years past
// today or past the last end of any series with an end, whichever is later.
bool coverUnbounded(sql::Connection& connection, std::string& error);

// How a search finds the occurrences of its window, as of the last cover on this thread: through
// the span tree `occurrence_spans` (id, lo and hi in whole minutes, widened outwards), or else
// by the start index of `occurrences`, no occurrence lasting longer than `longest` seconds.
struct Access {
    bool spanTree = false;
    LocalSeconds longest = 0;
};
Access access();

// The series' own rows as the searches select them, which the searches keep here as they read
// them: they stay exactly as long as the tables do (no series or exception changed since, on
// this connection), so they are valid after a cover until the caller's read ends.
using SeriesRows = std::unordered_map<CEOID, std::shared_ptr<const AppointmentData>>;
SeriesRows& seriesRows();

} // namespace poom::occurrences
