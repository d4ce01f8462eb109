// What the store keeps of a recurring series besides its appointment row: the span of its
// occurrences (first start to last start, none for a series without an end), which tells the
// series a window reaches, the longest of its occurrences, and a copy of what its expansion reads
// (rule, first occurrence, zone, the last start a COUNT gives), in one row; and, for any appointment
// written in a time zone, that zone and the device zone it is shown in. Occurrences themselves are not
// stored: each thread expands the series a query reaches into its own temporary tables (occurrence_cache.h),
// and every write here moves the series' change counter so that those tables are rebuilt.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "poom/item_data.h"
#include "poom/series_expansion.h"
#include "sql/connection.h"

namespace poom::series {

// The tables, and the upgrades: a store that still has every occurrence written out loses its
// occurrence tables and each series gets an open span (the expansion itself is exact; a span only
// says which series a window needs to look at); the span tree of the series that stores had
// before is dropped, a scan of the spans costing a window less than the tree did. A store that
// kept the spans and the counted last starts in tables of their own has them moved into the
// series' rows.
extern const char* const schema;

// The zone an appointment was written in, as stored; false on a store fault.
bool loadZone(sql::Connection& connection, CEOID oid, std::string& zone, std::string& deviceZone);
bool saveZone(sql::Connection& connection, CEOID oid, const std::string& zone, const std::string& deviceZone);

// Indexes a saved series with its exceptions (or forgets it when it has no rule any more).
bool index(sql::Connection& connection, const AppointmentData& series,
           const std::vector<ExceptionData>& exceptions);
// Forgets a removed appointment's series and zone rows.
bool forget(sql::Connection& connection, CEOID oid);

SeriesDefinition definitionOf(const AppointmentData& series);
// What the expansion needs of a stored series; false when it is not one.
bool definition(sql::Connection& connection, CEOID oid, SeriesDefinition& out);
// The last original start recorded for the series, if it has an end.
std::optional<LocalSeconds> recordedLast(sql::Connection& connection, CEOID oid);

// Moves with every write of a series or its exceptions.
std::optional<std::int64_t> changeCount(sql::Connection& connection);

} // namespace poom::series
