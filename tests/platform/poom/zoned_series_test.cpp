// Series written in time zones keep their wall-clock time in their own zone and are shown in the
// host's: the table's times were worked out with Python's zoneinfo (data/zoned_cases.py), for
// the series of data/zoned.ics, under two host zones.
#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <span>

#include "poom/calendar_export.h"
#include "poom/calendar_import.h"
#include "poom_fixture.h"

namespace poomtest {
namespace {

struct Expected {
    const char* host;
    struct {
        int year, month, day;
    } date;
    const char16_t* subject;
    int hour, minute;
};

// Pasted from the output of data/zoned_cases.py (the minutely series is checked on its own).
const Expected expected[] = {
    {"Europe/Berlin", {2027, 1, 5}, u"utc daily", 15, 0},
    {"Europe/Berlin", {2027, 1, 5}, u"sydney daily", 23, 0},
    {"Europe/Berlin", {2027, 1, 5}, u"kolkata weekly", 14, 0},
    {"Europe/Berlin", {2027, 2, 23}, u"utc daily", 15, 0},
    {"Europe/Berlin", {2027, 2, 23}, u"sydney daily", 23, 0},
    {"Europe/Berlin", {2027, 2, 23}, u"kolkata weekly", 14, 0},
    {"Europe/Berlin", {2027, 3, 2}, u"utc daily", 15, 0},
    {"Europe/Berlin", {2027, 3, 2}, u"sydney daily", 23, 0},
    {"Europe/Berlin", {2027, 3, 15}, u"utc daily", 15, 0},
    {"Europe/Berlin", {2027, 3, 15}, u"sydney daily", 23, 0},
    {"Europe/Berlin", {2027, 3, 26}, u"utc daily", 15, 0},
    {"Europe/Berlin", {2027, 3, 26}, u"sydney daily", 23, 0},
    {"Europe/Berlin", {2027, 3, 28}, u"utc daily", 16, 0},
    {"Europe/Berlin", {2027, 3, 28}, u"berlin moved", 9, 0},
    {"Europe/Berlin", {2027, 3, 28}, u"berlin moved", 12, 0},
    {"Europe/Berlin", {2027, 3, 29}, u"utc daily", 16, 0},
    {"Europe/Berlin", {2027, 3, 29}, u"new york weekly", 16, 0},
    {"Europe/Berlin", {2027, 3, 29}, u"sydney daily", 0, 0},
    {"Europe/Berlin", {2027, 3, 29}, u"berlin moved", 9, 0},
    {"Europe/Berlin", {2027, 4, 3}, u"utc daily", 16, 0},
    {"Europe/Berlin", {2027, 4, 3}, u"sydney daily", 0, 0},
    {"Europe/Berlin", {2027, 4, 3}, u"berlin moved", 9, 0},
    {"Europe/Berlin", {2027, 4, 5}, u"utc daily", 16, 0},
    {"Europe/Berlin", {2027, 4, 5}, u"new york weekly", 16, 0},
    {"Europe/Berlin", {2027, 4, 5}, u"sydney daily", 1, 0},
    {"Europe/Berlin", {2027, 4, 5}, u"berlin moved", 9, 0},
    {"Europe/Berlin", {2027, 7, 5}, u"utc daily", 16, 0},
    {"Europe/Berlin", {2027, 7, 5}, u"new york weekly", 16, 0},
    {"Europe/Berlin", {2027, 7, 5}, u"sydney daily", 1, 0},
    {"Europe/Berlin", {2027, 10, 31}, u"utc daily", 15, 0},
    {"Europe/Berlin", {2027, 10, 31}, u"sydney daily", 0, 0},
    {"Europe/Berlin", {2027, 10, 31}, u"sydney daily", 23, 0},
    {"Europe/Berlin", {2027, 11, 1}, u"utc daily", 15, 0},
    {"Europe/Berlin", {2027, 11, 1}, u"new york weekly", 15, 0},
    {"Europe/Berlin", {2027, 11, 1}, u"sydney daily", 23, 0},
    {"Europe/Berlin", {2027, 11, 8}, u"utc daily", 15, 0},
    {"Europe/Berlin", {2027, 11, 8}, u"new york weekly", 16, 0},
    {"Europe/Berlin", {2027, 11, 8}, u"sydney daily", 23, 0},
    {"America/New_York", {2027, 1, 5}, u"utc daily", 9, 0},
    {"America/New_York", {2027, 1, 5}, u"sydney daily", 17, 0},
    {"America/New_York", {2027, 1, 5}, u"kolkata weekly", 8, 0},
    {"America/New_York", {2027, 2, 23}, u"utc daily", 9, 0},
    {"America/New_York", {2027, 2, 23}, u"sydney daily", 17, 0},
    {"America/New_York", {2027, 2, 23}, u"kolkata weekly", 8, 0},
    {"America/New_York", {2027, 3, 2}, u"utc daily", 9, 0},
    {"America/New_York", {2027, 3, 2}, u"sydney daily", 17, 0},
    {"America/New_York", {2027, 3, 15}, u"utc daily", 10, 0},
    {"America/New_York", {2027, 3, 15}, u"sydney daily", 18, 0},
    {"America/New_York", {2027, 3, 26}, u"utc daily", 10, 0},
    {"America/New_York", {2027, 3, 26}, u"sydney daily", 18, 0},
    {"America/New_York", {2027, 3, 28}, u"utc daily", 10, 0},
    {"America/New_York", {2027, 3, 28}, u"sydney daily", 18, 0},
    {"America/New_York", {2027, 3, 28}, u"berlin moved", 3, 0},
    {"America/New_York", {2027, 3, 28}, u"berlin moved", 6, 0},
    {"America/New_York", {2027, 3, 29}, u"utc daily", 10, 0},
    {"America/New_York", {2027, 3, 29}, u"new york weekly", 10, 0},
    {"America/New_York", {2027, 3, 29}, u"sydney daily", 18, 0},
    {"America/New_York", {2027, 3, 29}, u"berlin moved", 3, 0},
    {"America/New_York", {2027, 4, 3}, u"utc daily", 10, 0},
    {"America/New_York", {2027, 4, 3}, u"sydney daily", 19, 0},
    {"America/New_York", {2027, 4, 3}, u"berlin moved", 3, 0},
    {"America/New_York", {2027, 4, 5}, u"utc daily", 10, 0},
    {"America/New_York", {2027, 4, 5}, u"new york weekly", 10, 0},
    {"America/New_York", {2027, 4, 5}, u"sydney daily", 19, 0},
    {"America/New_York", {2027, 4, 5}, u"berlin moved", 3, 0},
    {"America/New_York", {2027, 7, 5}, u"utc daily", 10, 0},
    {"America/New_York", {2027, 7, 5}, u"new york weekly", 10, 0},
    {"America/New_York", {2027, 7, 5}, u"sydney daily", 19, 0},
    {"America/New_York", {2027, 10, 31}, u"utc daily", 10, 0},
    {"America/New_York", {2027, 10, 31}, u"sydney daily", 18, 0},
    {"America/New_York", {2027, 11, 1}, u"utc daily", 10, 0},
    {"America/New_York", {2027, 11, 1}, u"new york weekly", 10, 0},
    {"America/New_York", {2027, 11, 1}, u"sydney daily", 18, 0},
    {"America/New_York", {2027, 11, 8}, u"utc daily", 9, 0},
    {"America/New_York", {2027, 11, 8}, u"new york weekly", 10, 0},
    {"America/New_York", {2027, 11, 8}, u"sydney daily", 17, 0},
};

// Sets $TZ for the test's process and restores it.
class HostZone {
public:
    explicit HostZone(const char* zone) {
        if (const char* old = std::getenv("TZ"))
            old_ = old;
        setenv("TZ", zone, 1);
        tzset();
    }
    ~HostZone() {
        if (old_)
            setenv("TZ", old_->c_str(), 1);
        else
            unsetenv("TZ");
        tzset();
    }
    HostZone(const HostZone&) = delete;
    HostZone& operator=(const HostZone&) = delete;

private:
    std::optional<std::string> old_;
};

class ZonedImportTest : public StoreTest {
protected:
    using Found = std::vector<std::pair<std::u16string, poom::LocalSeconds>>;
    // What the day query finds starting on that day.
    Found startingOn(int y, int mo, int d) {
        IPOutlookItemCollection* items = calendar(true);
        Found found = findAll(items, dayRestriction(at(y, mo, d)));
        items->Release();
        std::erase_if(found, [&](const auto& f) { return poom::startOfDay(f.second) != at(y, mo, d); });
        return found;
    }

    // A day of 2027 under a host zone, and what starts on it.
    struct DayCase {
        const char* host;
        int month, day;
        Found expected;
    };
    // `text` imported into a fresh store under the host zone set now.
    poom::ImportResult importFresh(const std::string& text, const char* name) {
        TearDown();
        std::filesystem::remove(dir.path() / "store.db");
        SetUp();
        return poom::importText(text, name, poom::TimeZonePolicy());
    }
    void checkDays(std::span<const DayCase> cases, const char* zone) {
        for (const DayCase& c : cases) {
            if (std::string(c.host) != zone)
                continue;
            EXPECT_EQ(startingOn(2027, c.month, c.day), c.expected)
                << zone << " 2027-" << c.month << "-" << c.day;
        }
    }
};

class ZonedSeriesTest : public ZonedImportTest, public ::testing::WithParamInterface<const char*> {
protected:
    // The table's days under the test's host zone, and the cases beside it.
    void checkTable();
};

TEST_P(ZonedSeriesTest, EveryOccurrenceKeepsItsZonesWallClockTime) {
    HostZone host(GetParam());
    poom::ImportResult result = poom::importFile(
        std::filesystem::path(DW_SOURCE_DIR) / "tests/platform/poom/data/zoned.ics", poom::TimeZonePolicy());
    ASSERT_FALSE(result.refused) << result.message;
    EXPECT_EQ(result.appointments, 8);
    // The TZIDs have no VTIMEZONE: the zone database knows them all but one, which is reported
    // once and kept as written.
    ASSERT_EQ(result.problems.size(), 1u);
    EXPECT_NE(result.problems[0].find("unknown time zone 'Mars/Olympus'; its times are kept as written"),
              std::string::npos)
        << result.problems[0];

    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "imported" : "exported and imported again");
        if (pass == 1) {
            // The export keeps each series' zone (TZID with its VTIMEZONE, UTC as UTC): imported
            // into a new store, every occurrence is where it was.
            std::string text, error;
            ASSERT_TRUE(poom::exportCalendar(text, error)) << error;
            EXPECT_NE(text.find("DTSTART;TZID=America/New_York:20270104T100000"), std::string::npos);
            EXPECT_NE(text.find("BEGIN:VTIMEZONE\r\nTZID:America/New_York"), std::string::npos);
            EXPECT_NE(text.find("DTSTART:20270101T140000Z"), std::string::npos);
            EXPECT_NE(text.find("UNTIL=20270301T000000Z"), std::string::npos);
            TearDown();
            std::filesystem::remove(dir.path() / "store.db");
            SetUp();
            result = poom::importText(text, "exported.ics", poom::TimeZonePolicy());
            ASSERT_FALSE(result.refused) << result.message;
            EXPECT_EQ(result.appointments, 8);
        }
        checkTable();
    }
}

void ZonedSeriesTest::checkTable() {
    std::map<std::tuple<int, int, int>, Found> byDay;
    for (const Expected& e : expected) {
        if (std::string(e.host) != GetParam())
            continue;
        byDay[{e.date.year, e.date.month, e.date.day}].push_back(
            {e.subject, at(e.date.year, e.date.month, e.date.day, e.hour, e.minute)});
    }
    ASSERT_FALSE(byDay.empty());
    for (auto& [date, want] : byDay) {
        auto [y, mo, d] = date;
        std::sort(want.begin(), want.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
        Found found = startingOn(y, mo, d);
        std::erase_if(found, [](const auto& f) { return f.first == u"berlin minutely"; });
        EXPECT_EQ(found, want) << GetParam() << " " << y << "-" << mo << "-" << d;
    }
    // The 26 March occurrence moved to the 28th, on the day the clocks change: none left on the 26th.
    for (const auto& [subject, start] : startingOn(2027, 3, 26))
        EXPECT_NE(subject, u"berlin moved");

    // Every 20 minutes from 9:00 to 16:40 Berlin time, 65 years after its first day: 24 a day.
    Found minutely = startingOn(2065, 6, 10);
    std::erase_if(minutely, [](const auto& f) { return f.first != u"berlin minutely"; });
    ASSERT_EQ(minutely.size(), 24u);
    bool berlin = std::string(GetParam()) == "Europe/Berlin";
    EXPECT_EQ(minutely.front().second, at(2065, 6, 10, berlin ? 9 : 3));
    EXPECT_EQ(minutely.back().second, at(2065, 6, 10, berlin ? 16 : 10, 40));

    // An all-day series whose UNTIL is a date includes that day; all-day dates are never converted.
    for (int day = 1; day <= 6; ++day) {
        Found found = startingOn(2027, 6, day);
        bool holiday =
            std::any_of(found.begin(), found.end(), [](const auto& f) { return f.first == u"holiday"; });
        EXPECT_EQ(holiday, day <= 5) << "June " << day;
    }
    // The unknown zone's times stay as written, in either host zone.
    Found mars = startingOn(2027, 1, 11);
    std::erase_if(mars, [](const auto& f) { return f.first != u"mars"; });
    EXPECT_EQ(mars, (Found{{u"mars", at(2027, 1, 11, 20)}}));
}

// libical rebuilds Newfoundland's rules wrongly after 2037 (its summers an hour off); the import
// reads the zone as the series' occurrences do, so the first start and the rest agree with the
// zone's file. Times worked out with Python's zoneinfo.
TEST_F(StoreTest, ASeriesInAZoneLibicalMisreadsKeepsItsFilesTimes) {
    HostZone host("Europe/Berlin");
    const std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
                             "BEGIN:VEVENT\r\nUID:newfoundland\r\nSUMMARY:newfoundland\r\n"
                             "DTSTART;TZID=America/St_Johns:20401029T100000\r\n"
                             "DTEND;TZID=America/St_Johns:20401029T110000\r\n"
                             "RRULE:FREQ=WEEKLY;COUNT=3\r\nEND:VEVENT\r\n"
                             "BEGIN:VEVENT\r\nUID:summer\r\nSUMMARY:summer\r\n"
                             "DTSTART;TZID=America/St_Johns:20400702T100000\r\n"
                             "DTEND;TZID=America/St_Johns:20400702T110000\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    poom::ImportResult result = poom::importText(text, "newfoundland.ics", poom::TimeZonePolicy());
    ASSERT_FALSE(result.refused) << result.message;
    ASSERT_EQ(result.appointments, 2);
    struct {
        int month, day, hour, minute;
        const char16_t* subject;
    } want[] = {{7, 2, 14, 30, u"summer"},
                {10, 29, 13, 30, u"newfoundland"},
                {11, 5, 14, 30, u"newfoundland"},
                {11, 12, 14, 30, u"newfoundland"}};
    for (const auto& w : want) {
        IPOutlookItemCollection* items = calendar(true);
        auto found = findAll(items, dayRestriction(at(2040, w.month, w.day)));
        items->Release();
        using Found = std::vector<std::pair<std::u16string, poom::LocalSeconds>>;
        EXPECT_EQ(found, (Found{{w.subject, at(2040, w.month, w.day, w.hour, w.minute)}}))
            << "2040-" << w.month << "-" << w.day;
    }
}

// A timed EXDATE or RECURRENCE-ID that lands on midnight in the host zone is still a time: it
// deletes or moves the occurrence at that instant, not the occurrence of that day. Only a
// date-only EXDATE names a day's occurrence, and a date-only RDATE adds one at the series' time
// of day. Times worked out with Python's zoneinfo.
TEST_F(ZonedImportTest, TimedExceptionsOnTheHostsMidnightAreNotTakenForDates) {
    const std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
                             // 17:00 in Los Angeles is 00:00 UTC in summer.
                             "BEGIN:VEVENT\r\nUID:la\r\nSUMMARY:la\r\n"
                             "DTSTART;TZID=America/Los_Angeles:20270114T170000\r\n"
                             "DTEND;TZID=America/Los_Angeles:20270114T180000\r\n"
                             "RRULE:FREQ=MONTHLY;BYMONTHDAY=14\r\n"
                             "EXDATE;TZID=America/Los_Angeles:20270814T170000\r\n"
                             "EXDATE;VALUE=DATE:20270914\r\nRDATE;VALUE=DATE:20270720\r\nEND:VEVENT\r\n"
                             "BEGIN:VEVENT\r\nUID:la\r\nSUMMARY:la moved\r\n"
                             "RECURRENCE-ID;TZID=America/Los_Angeles:20271014T170000\r\n"
                             "DTSTART;TZID=America/Los_Angeles:20271014T190000\r\n"
                             "DTEND;TZID=America/Los_Angeles:20271014T200000\r\nEND:VEVENT\r\n"
                             // 15:00 UTC is 00:00 in Tokyo.
                             "BEGIN:VEVENT\r\nUID:utc\r\nSUMMARY:utc\r\n"
                             "DTSTART:20270114T150000Z\r\nDTEND:20270114T160000Z\r\n"
                             "RRULE:FREQ=MONTHLY;BYMONTHDAY=14\r\nEXDATE:20270214T150000Z\r\nEND:VEVENT\r\n"
                             "END:VCALENDAR\r\n";
    const DayCase cases[] = {
        {"UTC", 7, 15, {{u"la", at(2027, 7, 15, 0)}}},
        {"UTC", 8, 15, {}}, // the timed EXDATE
        {"UTC", 9, 15, {}}, // the date-only EXDATE: 14 September in Los Angeles
        {"UTC", 10, 15, {{u"la moved", at(2027, 10, 15, 2)}}},
        {"UTC", 2, 14, {}},
        {"UTC", 7, 20, {}},
        {"UTC", 7, 21, {{u"la", at(2027, 7, 21, 0)}}},         // the date-only RDATE: 20 July in Los Angeles
        {"Asia/Tokyo", 2, 15, {{u"la", at(2027, 2, 15, 10)}}}, // the UTC series' timed EXDATE
        {"Asia/Tokyo", 3, 15, {{u"utc", at(2027, 3, 15, 0)}, {u"la", at(2027, 3, 15, 9)}}},
        {"Asia/Tokyo", 7, 20, {}},
        {"Asia/Tokyo", 7, 21, {{u"la", at(2027, 7, 21, 9)}}},
        {"Asia/Tokyo", 8, 15, {{u"utc", at(2027, 8, 15, 0)}}},
        {"Asia/Tokyo", 9, 15, {{u"utc", at(2027, 9, 15, 0)}}},
        {"Asia/Tokyo", 10, 15, {{u"utc", at(2027, 10, 15, 0)}, {u"la moved", at(2027, 10, 15, 11)}}},
    };
    for (const char* zone : {"UTC", "Asia/Tokyo"}) {
        HostZone host(zone);
        poom::ImportResult result = importFresh(text, "exceptions.ics");
        ASSERT_FALSE(result.refused) << result.message;
        EXPECT_EQ(result.problems, std::vector<std::string>{});
        checkDays(cases, zone);
    }
}

// Outlook and Exchange name zones by Windows' names, quoted, each with a VTIMEZONE of its own
// (observances from 1601): such a series repeats in the database's zone of the same name, an
// hour off the host's wall-clock time on the days between the two zones' changes. A name that
// is no Windows zone is still reported and kept as written. Times worked out with Python's
// zoneinfo.
TEST_F(ZonedImportTest, WindowsZoneNamesRepeatInTheirZone) {
    const std::string text =
        "BEGIN:VCALENDAR\r\nPRODID:-//Microsoft Corporation//Outlook 16.0 MIMEDIR//EN\r\n"
        "VERSION:2.0\r\nMETHOD:PUBLISH\r\n"
        "BEGIN:VTIMEZONE\r\nTZID:W. Europe Standard Time\r\n"
        "BEGIN:STANDARD\r\nDTSTART:16011028T030000\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\r\n"
        "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
        "BEGIN:DAYLIGHT\r\nDTSTART:16010325T020000\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\r\n"
        "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
        "BEGIN:VEVENT\r\nUID:weekly\r\nSUMMARY:weekly\r\n"
        "DTSTART;TZID=\"W. Europe Standard Time\":20270104T100000\r\n"
        "DTEND;TZID=\"W. Europe Standard Time\":20270104T110000\r\n"
        "RRULE:FREQ=WEEKLY;BYDAY=MO\r\n"
        "EXDATE;TZID=\"W. Europe Standard Time\":20271108T100000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:single\r\nSUMMARY:single\r\n"
        "DTSTART;TZID=\"W. Europe Standard Time\":20270705T140000\r\n"
        "DTEND;TZID=\"W. Europe Standard Time\":20270705T150000\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nUID:mars\r\nSUMMARY:mars\r\n"
        "DTSTART;TZID=\"Olympus Mons Standard Time\":20270111T200000\r\n"
        "DTEND;TZID=\"Olympus Mons Standard Time\":20270111T210000\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n";
    const DayCase cases[] = {
        {"UTC", 1, 4, {{u"weekly", at(2027, 1, 4, 9)}}},
        {"UTC", 3, 22, {{u"weekly", at(2027, 3, 22, 9)}}},
        {"UTC", 3, 29, {{u"weekly", at(2027, 3, 29, 8)}}},
        {"UTC", 7, 5, {{u"weekly", at(2027, 7, 5, 8)}, {u"single", at(2027, 7, 5, 12)}}},
        {"UTC", 10, 25, {{u"weekly", at(2027, 10, 25, 8)}}},
        {"UTC", 11, 1, {{u"weekly", at(2027, 11, 1, 9)}}},
        {"UTC", 11, 8, {}},
        {"UTC", 1, 11, {{u"weekly", at(2027, 1, 11, 9)}, {u"mars", at(2027, 1, 11, 20)}}},
        {"America/New_York", 1, 4, {{u"weekly", at(2027, 1, 4, 4)}}},
        {"America/New_York", 3, 22, {{u"weekly", at(2027, 3, 22, 5)}}}, // New York's summer, not Berlin's
        {"America/New_York", 3, 29, {{u"weekly", at(2027, 3, 29, 4)}}},
        {"America/New_York", 7, 5, {{u"weekly", at(2027, 7, 5, 4)}, {u"single", at(2027, 7, 5, 8)}}},
        {"America/New_York", 10, 25, {{u"weekly", at(2027, 10, 25, 4)}}},
        {"America/New_York", 11, 1, {{u"weekly", at(2027, 11, 1, 5)}}},
        {"America/New_York", 11, 8, {}},
        {"America/New_York", 1, 11, {{u"weekly", at(2027, 1, 11, 4)}, {u"mars", at(2027, 1, 11, 20)}}},
    };
    for (const char* zone : {"UTC", "America/New_York"}) {
        HostZone host(zone);
        poom::ImportResult result = importFresh(text, "outlook.ics");
        ASSERT_FALSE(result.refused) << result.message;
        EXPECT_EQ(result.appointments, 3);
        EXPECT_EQ(result.problems,
                  std::vector<std::string>{
                      "outlook.ics:37: VEVENT: unknown time zone 'Olympus Mons Standard Time'; its times are "
                      "kept as written"});
        checkDays(cases, zone);
        // The store keeps the database's name, so an export names a zone any program knows.
        std::string exported, error;
        ASSERT_TRUE(poom::exportCalendar(exported, error)) << error;
        EXPECT_NE(exported.find("DTSTART;TZID=Europe/Berlin:20270104T100000"), std::string::npos);
    }
}

// Older Exchange and Notes exports name zones by a text of their own, each with its VTIMEZONE.
// Such a series repeats in the database's zone with the same offsets (the one whose place the
// name mentions, if any), not in the host's wall-clock time; a zone whose rules no database zone
// has is reported, and its series kept in the host's time. Times worked out with Python's
// zoneinfo.
TEST_F(ZonedImportTest, ZonesOnlyTheFileDefinesRepeatInADatabaseZoneWithTheirOffsets) {
    auto zone = [](const char* name, const char* standard, const char* daylight) {
        std::string text = std::string("BEGIN:VTIMEZONE\r\nTZID:") + name + "\r\n" + standard;
        if (*daylight)
            text += daylight;
        return text + "END:VTIMEZONE\r\n";
    };
    auto weekly = [](const char* uid, const char* tzid) {
        return std::string("BEGIN:VEVENT\r\nUID:") + uid + "\r\nSUMMARY:" + uid + "\r\nDTSTART;TZID=\"" +
               tzid + "\":20270104T100000\r\nDTEND;TZID=\"" + tzid +
               "\":20270104T110000\r\nRRULE:FREQ=WEEKLY;BYDAY=MO\r\nEND:VEVENT\r\n";
    };
    const char* europe = "(UTC+01:00) Amsterdam, Berlin, Bern, Rome, Stockholm, Vienna";
    const char* winter =
        "BEGIN:STANDARD\r\nDTSTART:16011028T030000\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=10\r\n"
        "TZOFFSETFROM:+0200\r\nTZOFFSETTO:+0100\r\nEND:STANDARD\r\n";
    const std::string text =
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n" +
        zone(europe, winter,
             "BEGIN:DAYLIGHT\r\nDTSTART:16010325T020000\r\nRRULE:FREQ=YEARLY;BYDAY=-1SU;BYMONTH=3\r\n"
             "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\n") +
        zone("India",
             "BEGIN:STANDARD\r\nDTSTART:16010101T000000\r\nTZOFFSETFROM:+0530\r\nTZOFFSETTO:+0530\r\n"
             "END:STANDARD\r\n",
             "") +
        // Summer time from the second Sunday of April: no zone has that.
        zone("Shifted summer", winter,
             "BEGIN:DAYLIGHT\r\nDTSTART:16010408T020000\r\nRRULE:FREQ=YEARLY;BYDAY=2SU;BYMONTH=4\r\n"
             "TZOFFSETFROM:+0100\r\nTZOFFSETTO:+0200\r\nEND:DAYLIGHT\r\n") +
        weekly("europe", europe) + weekly("india", "India") + weekly("shifted", "Shifted summer") +
        "END:VCALENDAR\r\n";
    auto on = [](int month, int day, int india, int europe, int shifted) {
        // Hours of each series' start on that day in UTC; India's are half past.
        return Found{{u"india", at(2027, month, day, india, 30)},
                     {u"europe", at(2027, month, day, europe)},
                     {u"shifted", at(2027, month, day, shifted)}};
    };
    const DayCase cases[] = {
        {"UTC", 1, 4, on(1, 4, 4, 9, 9)},
        {"UTC", 3, 29, on(3, 29, 4, 8, 9)}, // Europe's summer; the shifted zone's is ignored
        {"UTC", 7, 5, on(7, 5, 4, 8, 9)},
        {"UTC", 11, 1, on(11, 1, 4, 9, 9)},
        {"America/New_York", 1, 3, {{u"india", at(2027, 1, 3, 23, 30)}}},
        {"America/New_York", 1, 4, {{u"europe", at(2027, 1, 4, 4)}, {u"shifted", at(2027, 1, 4, 4)}}},
        {"America/New_York",
         3,
         22,
         {{u"india", at(2027, 3, 22, 0, 30)},
          {u"shifted", at(2027, 3, 22, 4)},
          {u"europe", at(2027, 3, 22, 5)}}},
        {"America/New_York",
         7,
         5,
         {{u"india", at(2027, 7, 5, 0, 30)},
          {u"europe", at(2027, 7, 5, 4)},
          {u"shifted", at(2027, 7, 5, 4)}}},
        {"America/New_York",
         11,
         1,
         {{u"india", at(2027, 11, 1, 0, 30)},
          {u"shifted", at(2027, 11, 1, 4)},
          {u"europe", at(2027, 11, 1, 5)}}},
    };
    for (const char* host : {"UTC", "America/New_York"}) {
        HostZone hostZone(host);
        poom::ImportResult result = importFresh(text, "exchange.ics");
        ASSERT_FALSE(result.refused) << result.message;
        EXPECT_EQ(result.appointments, 3);
        EXPECT_EQ(result.problems, std::vector<std::string>{
                                       "exchange.ics:59: VEVENT: no zone of the system's database keeps the "
                                       "offsets of time zone 'Shifted summer'; the series repeats in the "
                                       "device's time"});
        checkDays(cases, host);
        std::string exported, error;
        ASSERT_TRUE(poom::exportCalendar(exported, error)) << error;
        EXPECT_NE(exported.find("DTSTART;TZID=Europe/Berlin:20270104T100000"), std::string::npos);
        EXPECT_NE(exported.find("DTSTART;TZID=Asia/Kolkata:20270104T100000"), std::string::npos);
    }
}

// Each zone and year a file's series start in costs a comparison of fifty years with the zone
// database: a file may ask for sixteen, and the series past them are reported and kept.
TEST_F(ZonedImportTest, AFileGetsSixteenComparisonsOfItsOwnZones) {
    std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
                       "BEGIN:VTIMEZONE\r\nTZID:Office\r\nBEGIN:STANDARD\r\nDTSTART:16010101T000000\r\n"
                       "TZOFFSETFROM:+0300\r\nTZOFFSETTO:+0300\r\nEND:STANDARD\r\nEND:VTIMEZONE\r\n";
    for (int year = 2010; year <= 2026; ++year)
        text += "BEGIN:VEVENT\r\nUID:y" + std::to_string(year) +
                "\r\nSUMMARY:y\r\nDTSTART;TZID=Office:" + std::to_string(year) +
                "0104T100000\r\nDTEND;TZID=Office:" + std::to_string(year) +
                "0104T110000\r\nRRULE:FREQ=WEEKLY\r\nEND:VEVENT\r\n";
    text += "END:VCALENDAR\r\n";
    HostZone host("UTC");
    poom::ImportResult result = importFresh(text, "office.ics");
    ASSERT_FALSE(result.refused) << result.message;
    EXPECT_EQ(result.appointments, 17);
    EXPECT_EQ(result.problems, std::vector<std::string>{
                                   "office.ics:127: VEVENT: time zone 'Office' is not compared with the zone "
                                   "database: the file's own zones were compared 16 times already; the "
                                   "series repeats in the device's time"});
}

INSTANTIATE_TEST_SUITE_P(HostZones, ZonedSeriesTest, ::testing::Values("Europe/Berlin", "America/New_York"),
                         [](const auto& info) {
                             return std::string(info.param).substr(0, std::string(info.param).find('/'));
                         });

} // namespace
} // namespace poomtest
