// The rule a zone file ends with (a POSIX TZ string such as "CET-1CEST,M3.5.0,M10.5.0/3"): the
// zone's offsets for every instant after the file's last listed change.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace poom {

// One change of a zone's offset: from `utc` on (seconds since 1970 UTC) the wall clock reads UTC
// plus `offset` seconds.
struct ZoneChange {
    long long utc;
    int offset;
    bool daylight;
};

class PosixZoneRule {
public:
    // Null for text that is not such a rule (an empty footer says nothing either).
    static std::optional<PosixZoneRule> parse(std::string_view text);

    bool hasDaylight() const { return daylight_.has_value(); }
    int standardOffset() const { return standard_; }
    // The changes of one year (none for a zone without daylight time), in order of their instants.
    struct YearChanges {
        ZoneChange at[2];
        std::size_t count = 0;

        const ZoneChange* begin() const { return at; }
        const ZoneChange* end() const { return at + count; }
        std::size_t size() const { return count; }
        const ZoneChange& operator[](std::size_t i) const { return at[i]; }
    };
    YearChanges changesIn(int year) const;

private:
    // A day of the year, as the rule's three forms write it, and the wall-clock time on it.
    struct Date {
        enum class Kind { Julian, ZeroBased, MonthWeekDay } kind;
        int day = 0, month = 0, week = 0;
        int time = 7200;
    };
    struct Daylight {
        int offset;
        Date start, end;
    };
    static long long dayOf(const Date& date, int year);

    int standard_ = 0;
    std::optional<Daylight> daylight_;
};

} // namespace poom
