// Recurrence: a series keeps an iCalendar RRULE; the pattern's properties are read from it and
// written into it, and libical expands it into occurrence starts. Expansion is bounded: at most
// maxOccurrences starts and no start more than 200 years after the first, so that no rule can
// hang the store or fill it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "poom/local_time.h"
#include "windef.h"

namespace poom {

constexpr std::size_t maxOccurrences = 20000;

struct RecurrenceFields {
    LONG type = 1; // olRecursWeekly
    LONG interval = 1;
    LONG dayOfWeekMask = 0;
    LONG dayOfMonth = 0;
    LONG instance = 0; // 1-4, 5 the last
    LONG monthOfYear = 0;
    LONG occurrences = 0; // 0: none given
    bool noEndDate = true;
    LocalSeconds patternEnd = 0; // the last day (midnight) when an end date is set
};

// The fields' rule for a series whose first occurrence starts at `start` (which fills in the
// weekday, day and month that the fields leave open).
std::string ruleFromFields(const RecurrenceFields& fields, LocalSeconds start);
// False when the text is not a recurrence rule.
bool fieldsFromRule(const std::string& rule, RecurrenceFields& fields);
bool isValidRule(const std::string& rule);

struct Expansion {
    std::vector<LocalSeconds> starts;
    bool truncated = false; // the rule gives more than the store expands
};

// The starts of the rule's occurrences from `first` (which always counts as the first).
bool expandRule(const std::string& rule, LocalSeconds first, Expansion& expansion);

} // namespace poom
