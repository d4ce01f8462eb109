// The zone clock reads the system's zone files itself, while the import converts a file's times
// with libical's built-in zones (made from the same files). A stored time must come back as it
// went in, so the two must agree on every instant: these tests hold the clock against libical.
#include <gtest/gtest.h>
#include <libical/ical.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <vector>

#include "poom/ical_time.h"
#include "poom/posix_zone_rule.h"
#include "poom/tzif_zone.h"
#include "poom/zone_clock.h"
#include "poom/zone_files.h"

namespace poomtest {
namespace {

using poom::LocalSeconds;
using poom::ZoneClock;

// libical's conversions of one zone, as the clock made them before it read the files.
struct LibicalZone {
    icaltimezone* zone;

    long long toUtc(LocalSeconds wall) const {
        return static_cast<long long>(icaltime_as_timet_with_zone(poom::floatingIcalTime(wall), zone));
    }
    LocalSeconds fromUtc(long long utc) const {
        icaltimetype t = icaltime_from_timet_with_zone(static_cast<time_t>(utc), 0, zone);
        return *poom::secondsFromCivil({t.year, t.month, t.day, t.hour, t.minute, t.second});
    }
};

// The name libical gives a zone, or nothing when it knows none (the clock's lookup before).
std::optional<std::string> libicalName(const std::string& name) {
    icaltimezone* found = name == "UTC" || name == "Etc/UTC" || name == "Z"
                              ? icaltimezone_get_utc_timezone()
                              : icaltimezone_get_builtin_timezone(name.c_str());
    if (!found)
        found = icaltimezone_get_builtin_timezone_from_tzid(name.c_str());
    icalerror_clear_errno();
    if (!found)
        return std::nullopt;
    if (found == icaltimezone_get_utc_timezone())
        return "UTC";
    return icaltimezone_get_location(found);
}

long long utcOf(int year, int month, int day, int hour = 0) {
    return *poom::secondsFromCivil({year, month, day, hour, 0, 0});
}

std::string civilText(long long seconds) {
    poom::CivilTime c = poom::civilFromSeconds(seconds);
    char text[40];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour,
                  c.minute, c.second);
    return text;
}

// The C library's reading of the same zone file (through $TZ): a third reader, to tell where
// libical and the clock part which of them read the file right.
class HostReading {
public:
    explicit HostReading(const std::string& zone) {
        if (const char* tz = std::getenv("TZ"))
            saved_ = tz;
        setenv("TZ", zone.c_str(), 1);
        tzset();
    }
    ~HostReading() {
        if (saved_)
            setenv("TZ", saved_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    long long fromUtc(long long utc) const {
        time_t when = static_cast<time_t>(utc);
        std::tm parts{};
        localtime_r(&when, &parts);
        return utc + parts.tm_gmtoff;
    }

private:
    std::optional<std::string> saved_;
};

// The instants at which an offset changes, found a day apart and narrowed to the second.
std::vector<long long> changesOf(const HostReading& zone, long long from, long long to) {
    auto offset = [&](long long utc) { return zone.fromUtc(utc) - utc; };
    std::vector<long long> changes;
    long long before = offset(from);
    for (long long t = from + 86400; t <= to; t += 86400) {
        long long now = offset(t);
        if (now == before)
            continue;
        long long low = t - 86400, high = t; // the offset at low is `before`, at high it is not
        while (high - low > 1) {
            long long middle = low + (high - low) / 2;
            (offset(middle) == before ? low : high) = middle;
        }
        changes.push_back(high);
        before = now;
    }
    return changes;
}

// The clock answers as libical does; where libical misreads the file (its offset at the instant
// in question is not the C library's), the clock must read it as the C library does.
struct Comparison {
    const ZoneClock& clock;
    LibicalZone libical;
    const HostReading& host;
    std::vector<std::string> differences;
    int libicalFaults = 0;

    void instant(long long utc) {
        std::optional<LocalSeconds> got = clock.fromUtc(utc);
        LocalSeconds expected = libical.fromUtc(utc);
        if (got && *got == expected)
            return;
        if (got && *got == host.fromUtc(utc)) {
            ++libicalFaults;
            return;
        }
        differences.push_back(clock.name() + " fromUtc " + civilText(utc) + " UTC: libical " +
                              civilText(expected) + ", C library " + civilText(host.fromUtc(utc)) +
                              ", clock " + (got ? civilText(*got) : "none"));
    }
    void wall(LocalSeconds wall) {
        std::optional<long long> got = clock.toUtc(wall);
        long long expected = libical.toUtc(wall);
        if (got && *got == expected)
            return;
        bool misread = got && (libical.fromUtc(expected) != host.fromUtc(expected) ||
                               libical.fromUtc(*got) != host.fromUtc(*got));
        // A time the change skips reads in the offset after it, as libical reads one.
        bool read = misread &&
                    (host.fromUtc(*got) == wall || host.fromUtc(*got + 7200) - (*got + 7200) == wall - *got);
        if (read) {
            ++libicalFaults;
            return;
        }
        differences.push_back(clock.name() + " toUtc " + civilText(wall) + ": libical " +
                              civilText(expected) + " UTC, clock " + (got ? civilText(*got) : "none"));
    }
    void both(long long seconds) {
        instant(seconds);
        wall(seconds);
    }
    std::string report() const {
        std::string text;
        for (std::size_t i = 0; i < differences.size() && i < 20; ++i)
            text += differences[i] + "\n";
        return text;
    }
};

// Every change of a table of zones from 1900 to 2200, a second and an hour either side, and a
// seeded sample of instants. Between them the zones have a half-hour offset (Kolkata, St John's),
// a half-hour change (Lord Howe), southern summers, a day skipped (Apia, 2011), changes every
// year for Ramadan (Casablanca) and a summer that is the standard time (Dublin).
TEST(ZoneClockTest, AgreesWithLibicalAroundEveryChangeAndOnARandomSample) {
    const char* zones[] = {"UTC",
                           "Europe/Berlin",
                           "America/New_York",
                           "America/Sao_Paulo",
                           "Australia/Sydney",
                           "Asia/Kolkata",
                           "Australia/Lord_Howe",
                           "Pacific/Apia",
                           "Africa/Casablanca",
                           "Europe/Dublin",
                           "America/St_Johns"};
    std::mt19937_64 random(20270101);
    for (const char* name : zones) {
        std::optional<ZoneClock> clock = ZoneClock::named(name);
        ASSERT_TRUE(clock) << name;
        HostReading host(name);
        Comparison compare{*clock, {clock->zone()}, host, {}};
        long long from = utcOf(1900, 1, 1), to = utcOf(2200, 1, 1);
        for (long long change : changesOf(host, from, to)) {
            long long before = host.fromUtc(change - 1) - (change - 1);
            long long after = host.fromUtc(change) - change;
            for (long long step : {-3600, -1, 0, 1, 3600})
                compare.instant(change + step);
            // The wall-clock times around the change as either offset reads them: the skipped or
            // repeated span, its edges, and an hour either side.
            for (long long wall : {change + before, change + after}) {
                for (long long step : {-3600, -1, 0, 1, 3600})
                    compare.wall(wall + step);
            }
            compare.wall(change + (before + after) / 2);
        }
        for (int i = 0; i < 20000; ++i)
            compare.both(std::uniform_int_distribution<long long>(from, to)(random));
        EXPECT_TRUE(compare.differences.empty()) << compare.differences.size() << " differences, the first:\n"
                                                 << compare.report();
        if (compare.libicalFaults)
            std::printf("%s: libical misreads %d of the times compared\n", name, compare.libicalFaults);
    }
}

// Every file of the database, the names libical has for UTC, its own TZIDs, and names that do
// not name a zone: the clock takes the same ones under the same names, and converts as libical
// does on a few days of each zone.
TEST(ZoneClockTest, KnowsTheDatabasesZonesByTheNamesLibicalGives) {
    std::vector<std::string> names = {"UTC",
                                      "Etc/UTC",
                                      "Z",
                                      "GMT",
                                      "Etc/GMT",
                                      "/freeassociation.sourceforge.net/Europe/Berlin",
                                      "/freeassociation.sourceforge.net/Tzfile/America/New_York",
                                      "/freeassociation.sourceforge.net/UTC",
                                      "/freeassociation.sourceforge.net/Nowhere/Town",
                                      "Europe/Berlin ",
                                      "europe/berlin",
                                      "Nowhere/Town",
                                      "W. Europe Standard Time",
                                      "Europe",
                                      "zone.tab",
                                      "tzdata.zi"};
    const std::filesystem::path folder = "/usr/share/zoneinfo";
    for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
        if (!entry.is_directory())
            names.push_back(entry.path().lexically_relative(folder).string());
    ASSERT_GT(names.size(), 400u);

    std::size_t zones = 0;
    std::vector<std::string> differences;
    for (const std::string& name : names) {
        std::optional<std::string> expected = libicalName(name);
        std::optional<ZoneClock> clock = ZoneClock::named(name);
        if (expected.has_value() != clock.has_value() || (clock && clock->name() != *expected)) {
            differences.push_back(name + ": libical " + expected.value_or("none") + ", clock " +
                                  (clock ? clock->name() : "none"));
            continue;
        }
        if (!clock)
            continue;
        ++zones;
        HostReading host(clock->name());
        Comparison compare{*clock, {clock->zone()}, host, {}};
        for (long long day : {utcOf(1950, 6, 1, 12), utcOf(2025, 1, 15, 12), utcOf(2025, 7, 15, 12),
                              utcOf(2150, 1, 15, 12), utcOf(2150, 7, 15, 12)})
            compare.both(day);
        differences.insert(differences.end(), compare.differences.begin(), compare.differences.end());
    }
    EXPECT_GT(zones, 400u);
    std::string text;
    for (std::size_t i = 0; i < differences.size() && i < 20; ++i)
        text += differences[i] + "\n";
    EXPECT_TRUE(differences.empty()) << differences.size() << " differences, the first:\n" << text;
}

// What a wall-clock time means where the clocks jump: a skipped time lands before the change (it
// reads in the offset after it), a repeated one reads in standard time, or in the offset after
// the change where both are standard (Dublin's winter is its daylight time).
TEST(ZoneClockTest, ReadsSkippedAndRepeatedTimesAsLibicalDoes) {
    struct Case {
        const char* zone;
        int year, month, day, hour, minute;
        const char* utc;
    } cases[] = {
        {"America/New_York", 2025, 3, 9, 2, 30, "2025-03-09 06:30:00"},
        {"America/New_York", 2025, 11, 2, 1, 30, "2025-11-02 06:30:00"},
        {"Europe/Berlin", 2025, 3, 30, 2, 30, "2025-03-30 00:30:00"},
        {"Europe/Berlin", 2025, 10, 26, 2, 30, "2025-10-26 01:30:00"},
        {"Europe/Dublin", 2025, 10, 26, 1, 30, "2025-10-26 00:30:00"},
        {"Australia/Lord_Howe", 2025, 4, 6, 1, 45, "2025-04-05 15:15:00"},
        {"America/New_York", 2100, 11, 7, 1, 30, "2100-11-07 06:30:00"},
    };
    for (const Case& c : cases) {
        std::optional<ZoneClock> clock = ZoneClock::named(c.zone);
        ASSERT_TRUE(clock) << c.zone;
        std::optional<long long> utc =
            clock->toUtc(*poom::secondsFromCivil({c.year, c.month, c.day, c.hour, c.minute, 0}));
        ASSERT_TRUE(utc) << c.zone;
        EXPECT_EQ(civilText(*utc), c.utc) << c.zone << " " << c.year << "-" << c.month << "-" << c.day;
    }
}

// Zone names come from calendar files: none may lead the clock to a file outside the database,
// even where libical would have followed it.
TEST(ZoneClockTest, RefusesNamesThatReachOutsideTheDatabase) {
    const std::string refused[] = {"../zoneinfo/UTC", "../../../etc/passwd",    "/etc/passwd",
                                   "/Europe/Berlin",  "Europe//Berlin",         "Europe/Berlin/",
                                   "Europe/./Berlin", "posix/../Europe/Berlin", ".hidden",
                                   "Europe/Berlin\n", std::string(300, 'A'),    ""};
    for (const std::string& name : refused) {
        EXPECT_FALSE(poom::isZoneFileName(name)) << name;
        EXPECT_FALSE(ZoneClock::named(name)) << name;
    }
    EXPECT_TRUE(ZoneClock::named("America/Argentina/Buenos_Aires"));
    EXPECT_TRUE(ZoneClock::named("Etc/GMT-14"));
}

// The footer's rule in the forms the database's files seldom or never use, each year's changes
// worked out by hand.
TEST(ZoneClockTest, FooterRulesGiveEachYearsChanges) {
    struct Case {
        const char* rule;
        int year;
        std::vector<poom::ZoneChange> changes;
    } cases[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", 2025, {{1743296400, 7200, true}, {1761440400, 3600, false}}},
        // Southern: the year begins in summer time; half-hour offsets in angle-bracketed names.
        {"<+1030>-10:30<+11>-11,M10.1.0,M4.1.0",
         2025,
         {{1743865200, 37800, false}, {1759591800, 39600, true}}},
        // Times before midnight of the date, and midnight.
        {"<-02>2<-01>,M3.5.0/-1,M10.5.0/0", 2025, {{1743296400, -3600, true}, {1761440400, -7200, false}}},
        // No dates: the United States' rule.
        {"EST5EDT", 2025, {{1741503600, -14400, true}, {1762063200, -18000, false}}},
        // Julian days skip 29 February, zero-based ones count it.
        {"<-03>3<-02>,J60/2,300/2", 2024, {{1709269200, -7200, true}, {1730001600, -10800, false}}},
        {"<-03>3<-02>,J60/2,300/2", 2025, {{1740805200, -7200, true}, {1761624000, -10800, false}}},
        {"<+0330>-3:30", 2025, {}},
    };
    for (const Case& c : cases) {
        std::optional<poom::PosixZoneRule> rule = poom::PosixZoneRule::parse(c.rule);
        ASSERT_TRUE(rule) << c.rule;
        poom::PosixZoneRule::YearChanges changes = rule->changesIn(c.year);
        ASSERT_EQ(changes.size(), c.changes.size()) << c.rule;
        for (std::size_t i = 0; i < changes.size(); ++i) {
            EXPECT_EQ(changes[i].utc, c.changes[i].utc) << c.rule << " change " << i;
            EXPECT_EQ(changes[i].offset, c.changes[i].offset) << c.rule << " change " << i;
            EXPECT_EQ(changes[i].daylight, c.changes[i].daylight) << c.rule << " change " << i;
        }
    }
    for (const char* bad : {"", "CE", "CET", "CET-1CEST,M3.5.0", "CET-1CEST,M13.5.0,M10.5.0",
                            "CET-1CEST,M3.6.0,M10.5.0", "CET-1CEST,M3.5.7,M10.5.0", "<+01-1",
                            "CET-1CEST,M3.5.0,M10.5.0/3x", "CET-1CEST,J0,J365", "CET-168"})
        EXPECT_FALSE(poom::PosixZoneRule::parse(bad)) << bad;
}

// A damaged file is no zone: every shortened copy of a real one, and one whose change names a
// type it does not have.
TEST(ZoneClockTest, RefusesDamagedZoneFiles) {
    std::ifstream in("/usr/share/zoneinfo/Europe/Berlin", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_GT(bytes.size(), 1000u);
    ASSERT_TRUE(poom::TzifZone::parse(bytes));
    for (std::size_t length = 0; length < bytes.size(); ++length)
        ASSERT_FALSE(poom::TzifZone::parse(std::string_view(bytes).substr(0, length))) << length << " bytes";

    // The second header's counts, then the 64-bit data: the first change's type index follows
    // the change times.
    std::size_t v1 = 44;
    auto count = [&](std::size_t header, int field) {
        std::size_t at = header + 20 + 4 * field;
        return static_cast<std::size_t>(
            static_cast<unsigned char>(bytes[at]) << 24 | static_cast<unsigned char>(bytes[at + 1]) << 16 |
            static_cast<unsigned char>(bytes[at + 2]) << 8 | static_cast<unsigned char>(bytes[at + 3]));
    };
    std::size_t v1Size =
        count(0, 3) * 5 + count(0, 4) * 6 + count(0, 5) + count(0, 2) * 8 + count(0, 1) + count(0, 0);
    std::size_t v2 = v1 + v1Size;
    std::string badType = bytes;
    badType[v2 + 44 + count(v2, 3) * 8] = static_cast<char>(count(v2, 4));
    EXPECT_FALSE(poom::TzifZone::parse(badType));
}

} // namespace
} // namespace poomtest
