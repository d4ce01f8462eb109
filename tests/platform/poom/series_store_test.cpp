// The store keeps series with their rules and expands them when asked: rules without an end,
// rules that never repeat, hostile zones, and stores written when every occurrence was stored.
#include <array>
#include <thread>

#include "objstore/store.h"
#include "poom/calendar_import.h"
#include "poom/item_store.h"
#include "poom/recurrence_rule.h"
#include "poom/series_expansion.h"
#include "poom_fixture.h"

namespace poomtest {
namespace {

// With UTC as the device's zone, the files' floating times are stored as written, and the expected
// times can be read straight from the texts.
poom::TimeZonePolicy utc() {
    return *poom::TimeZonePolicy::named("UTC");
}

std::string fileWith(const std::string& body) {
    return "BEGIN:VCALENDAR\nVERSION:2.0\n" + body +
           "BEGIN:VEVENT\nUID:kept@test\nSUMMARY:kept\nDTSTART:20270105T080000\nDURATION:PT30M\n"
           "END:VEVENT\nEND:VCALENDAR\n";
}

// Helpers for looking at the store from both sides: what a program's day search lists, and what
// the tables hold.
class SeriesStoreTest : public StoreTest {
protected:
    using Found = std::vector<std::pair<std::u16string, poom::LocalSeconds>>;
    // Opens a new collection for each call, with recurrences included, so series appear as their
    // single occurrences and a moved or deleted one as its exception says.
    Found day(int y, int mo, int d) {
        IPOutlookItemCollection* items = calendar(true);
        Found found = findAll(items, dayRestriction(at(y, mo, d)));
        items->Release();
        return found;
    }
    // Uses EXPECT because ASSERT cannot stand in a function that returns a value; a query without
    // a row is reported with its text and the test continues.
    std::int64_t scalar(const char* query) {
        sql::Statement q(objstore::Store::connection()->handle(), query);
        EXPECT_EQ(q.step(), sql::Statement::Step::Row) << query;
        return q.integer(0);
    }
};

// For each body the import has to go through, report exactly one problem, and still store both the
// odd event and the kept one.
TEST_F(SeriesStoreTest, HostileRulesAndZonesAreBoundedReportedAndTheRestImported) {
    struct Case {
        const char* name;
        std::string body;
        const char* problem; // in the one problem reported
        Found onTheFifth;    // what 5 January 2027 shows
    };
    const Case cases[] = {
        {"a rule that never occurs",
         "BEGIN:VEVENT\nUID:never@test\nSUMMARY:never\nDTSTART:20270105T100000\nDURATION:PT1H\n"
         "RRULE:FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30\nEND:VEVENT\n",
         "cases.ics:8: VEVENT: the rule gives no occurrence after the first; kept as one appointment",
         {{u"kept", at(2027, 1, 5, 8)}, {u"never", at(2027, 1, 5, 10)}}},
        {"a daily series starting on the calendar's last day",
         "BEGIN:VEVENT\nUID:last@test\nSUMMARY:last\nDTSTART:99991231T100000\nDURATION:PT1H\n"
         "RRULE:FREQ=DAILY\nEND:VEVENT\n",
         "cases.ics:8: VEVENT: the rule gives no occurrence after the first",
         {{u"kept", at(2027, 1, 5, 8)}}},
        {"a zone whose observance repeats every second",
         "BEGIN:VTIMEZONE\nTZID:Fast\nBEGIN:STANDARD\nDTSTART:19700101T000000\nRRULE:FREQ=SECONDLY\n"
         "TZOFFSETFROM:+0100\nTZOFFSETTO:+0200\nEND:STANDARD\nEND:VTIMEZONE\n"
         "BEGIN:VEVENT\nUID:fast@test\nSUMMARY:fast\nDTSTART;TZID=Fast:20270105T110000\nEND:VEVENT\n",
         "cases.ics:3: VTIMEZONE Fast: an observance repeating more often than yearly",
         {{u"kept", at(2027, 1, 5, 8)}, {u"fast", at(2027, 1, 5, 9)}}},
        {"every minute",
         "BEGIN:VTIMEZONE\nTZID:Minutes\nBEGIN:DAYLIGHT\nDTSTART:19700101T000000\nRRULE:FREQ=MINUTELY\n"
         "TZOFFSETFROM:+0100\nTZOFFSETTO:+0200\nEND:DAYLIGHT\nEND:VTIMEZONE\n"
         "BEGIN:VEVENT\nUID:minutes@test\nSUMMARY:minutes\nDTSTART;TZID=Minutes:20270105T110000\nEND:"
         "VEVENT\n",
         "cases.ics:3: VTIMEZONE Minutes: an observance repeating more often than yearly",
         {{u"kept", at(2027, 1, 5, 8)}, {u"minutes", at(2027, 1, 5, 9)}}},
    };
    for (const Case& c : cases) {
        // Each case needs an empty store, as appointments from earlier cases fall on the same 5
        // January and would be listed too. The store is closed before its file is removed, and
        // SetUp then creates a new one in the same directory.
        TearDown();
        std::filesystem::remove(dir.path() / "store.db");
        SetUp();
        poom::ImportResult result = poom::importText(fileWith(c.body), "cases.ics", utc());
        ASSERT_FALSE(result.refused) << c.name << ": " << result.message;
        // The event with the problem counts as imported as well: its rule or zone is simplified,
        // the appointment is not dropped.
        EXPECT_EQ(result.appointments, 2) << c.name;
        ASSERT_EQ(result.problems.size(), 1u) << c.name;
        // rfind with position 0 can match only at the start, so this checks a prefix and leaves
        // the end of the message free.
        EXPECT_EQ(result.problems[0].rfind(c.problem, 0), 0u) << c.name << ": " << result.problems[0];
        EXPECT_EQ(day(2027, 1, 5), c.onTheFifth) << c.name;
    }
}

// One rule counts two thousand million days and the other has no end, so writing out their
// occurrences at import would not be workable. The searches lie more than a century after the
// starts, to show that a far window is reached too.
TEST_F(SeriesStoreTest, EndlessRulesCostTheirWindowNotTheirLength) {
    const char* text =
        "BEGIN:VCALENDAR\nVERSION:2.0\n"
        "BEGIN:VEVENT\nUID:counted@test\nSUMMARY:counted\nDTSTART:20000101T120000\nDURATION:PT1H\n"
        "RRULE:FREQ=DAILY;COUNT=2000000000\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:daily@test\nSUMMARY:daily\nDTSTART:19970101T070000\nDURATION:PT1H\n"
        "RRULE:FREQ=DAILY;INTERVAL=3\nEND:VEVENT\nEND:VCALENDAR\n";
    poom::ImportResult result = poom::importText(text, "endless.ics", utc());
    ASSERT_FALSE(result.refused) << result.message;
    EXPECT_TRUE(result.problems.empty());
    // Nothing is written out ahead.
    EXPECT_EQ(scalar("SELECT count(*) FROM series_definitions"), 2);
    // The import leaves no table of occurrences in the file; a search works them out from the two
    // definitions.
    EXPECT_EQ(scalar("SELECT count(*) FROM sqlite_master WHERE name = 'occurrences'"), 0);
    // 2105-06-10 is day 39,241 after the three-day series' first day, a multiple of three.
    EXPECT_EQ(day(2105, 6, 10), (Found{{u"daily", at(2105, 6, 10, 7)}, {u"counted", at(2105, 6, 10, 12)}}));
    // A day earlier falls between two steps of the three-day rule, so only the daily series is
    // left.
    EXPECT_EQ(day(2105, 6, 9), (Found{{u"counted", at(2105, 6, 9, 12)}}));

    // A rule finer than the day gives what the window holds, here ten minutes and a second.
    TearDown();
    // The two endless series have to go first, or their occurrences could mix with the count of
    // seconds below.
    std::filesystem::remove(dir.path() / "store.db");
    SetUp();
    ASSERT_FALSE(
        poom::importText("BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:seconds@test\n"
                         "SUMMARY:seconds\nDTSTART:19700101T000000\nRRULE:FREQ=SECONDLY\nEND:VEVENT\n"
                         "END:VCALENDAR\n",
                         "seconds.ics", utc())
            .refused);
    IPOutlookItemCollection* items = calendar(true);
    // Both bounds are inclusive and these occurrences have no length, so the starts from 00:00:00
    // to 00:10:00 match: 10 * 60 + 1 = 601. One that starts at 23:59:59 also ends there and stays
    // out.
    Found seconds = findAll(items, u"[Start] <= \"2050-01-01 00:10\" AND [End] >= \"2050-01-01 00:00\"");
    items->Release();
    EXPECT_EQ(seconds.size(), 601u);
    EXPECT_EQ(seconds.front(), (std::pair<std::u16string, poom::LocalSeconds>{u"seconds", at(2050, 1, 1)}));
}

// Guards against a connection that goes on listing occurrences it expanded before a save. 11
// January is listed first so that this thread already has something to outdate.
TEST_F(SeriesStoreTest, ADayShowsItsSeriesAsLastSavedWhoeverSavedIt) {
    ASSERT_FALSE(poom::importText("BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:weekly@test\n"
                                  "SUMMARY:weekly\nDTSTART:20270104T090000\nDURATION:PT1H\n"
                                  "RRULE:FREQ=WEEKLY\nEND:VEVENT\nEND:VCALENDAR\n",
                                  "weekly.ics", utc())
                     .refused);
    EXPECT_EQ(day(2027, 1, 11), (Found{{u"weekly", at(2027, 1, 11, 9)}}));
    // Renamed through a connection of its own (a thread, as another program would), then
    // renamed again and moved through this one: the days already listed follow both.
    auto rename = [&](const char16_t* subject, LONG minutes) {
        // Without recurrences the collection holds the series itself and not its occurrences, so
        // the changes below apply to the whole series instead of making an exception for one day.
        IPOutlookItemCollection* plain = calendar(false);
        BSTR restriction = SysAllocString(u"[IsRecurring] = True");
        IUnknown* found = nullptr;
        ASSERT_EQ(plain->Find(restriction, &found), S_OK);
        SysFreeString(restriction);
        auto* series = static_cast<IAppointment*>(found);
        BSTR text = SysAllocString(subject);
        series->put_Subject(text);
        SysFreeString(text);
        DATE start = 0;
        series->get_Start(&start);
        // A DATE counts in days, so minutes are divided by 24 * 60: 60 minutes add 1/24 of a day,
        // and 0 leaves the start as it was.
        series->put_Start(start + minutes / (24.0 * 60));
        EXPECT_EQ(series->Save(), S_OK);
        series->Release();
        plain->Release();
    };
    // The store's connection belongs to the thread, so this save reaches the listing thread only
    // through the database. Joining first makes sure it is finished before the next search.
    std::thread other([&] { rename(u"elsewhere", 0); });
    other.join();
    EXPECT_EQ(day(2027, 1, 11), (Found{{u"elsewhere", at(2027, 1, 11, 9)}}));
    rename(u"here", 60);
    EXPECT_EQ(day(2027, 1, 11), (Found{{u"here", at(2027, 1, 11, 10)}}));
    // A week that was not listed before shows the new name and hour too, so the change is in the
    // series and not just in the one day searched.
    EXPECT_EQ(day(2027, 1, 18), (Found{{u"here", at(2027, 1, 18, 10)}}));
}

// Needs no store: both expansions work on a rule and a start alone. Every rule is run once from
// its beginning, and each window is then compared with the part of that run that falls inside it.
TEST(SeriesWindowTest, AWindowGivesWhatTheWholeRuleGivesThere) {
    // The window's expansion (started near the window, rules that cannot occur there skipped)
    // against the rule run from its first start.
    const char* rules[] = {
        "FREQ=DAILY",
        "FREQ=DAILY;INTERVAL=3",
        "FREQ=DAILY;COUNT=400",
        "FREQ=WEEKLY;BYDAY=MO,TH",
        "FREQ=WEEKLY;INTERVAL=2;BYDAY=TU",
        "FREQ=WEEKLY;INTERVAL=3;WKST=SU;BYDAY=SU,SA",
        "FREQ=WEEKLY;INTERVAL=2",
        "FREQ=WEEKLY;INTERVAL=2;BYDAY=MO,FR;BYSETPOS=1",
        "FREQ=MONTHLY;BYMONTHDAY=31",
        "FREQ=MONTHLY;INTERVAL=3;BYMONTHDAY=1,15",
        "FREQ=MONTHLY;BYDAY=-1FR",
        "FREQ=MONTHLY;BYDAY=2TU;INTERVAL=2",
        "FREQ=YEARLY",
        "FREQ=YEARLY;INTERVAL=2;BYMONTH=2;BYMONTHDAY=29",
        "FREQ=DAILY;BYDAY=MO,WE,FR;UNTIL=20300101T000000",
        "FREQ=HOURLY;INTERVAL=7",
        "FREQ=MINUTELY;INTERVAL=20;BYHOUR=9,10,11,12,13,14,15,16",
        "FREQ=WEEKLY;BYDAY=TU,TH;COUNT=50",
        "FREQ=MONTHLY;BYDAY=MO,TU,WE,TH,FR;BYSETPOS=-1",
        "FREQ=MONTHLY;BYMONTHDAY=-1;UNTIL=20260131",
        "FREQ=MONTHLY;BYDAY=2TU;COUNT=30",
        "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU",
        // libical counts these weeks from the week before the first start's.
        "FREQ=WEEKLY;INTERVAL=2;BYDAY=SU",
        "FREQ=WEEKLY;INTERVAL=3;BYDAY=SU,MO;WKST=TU;COUNT=20",
    };
    auto at = [](int y, int mo, int d) { return *poom::secondsFromCivil({y, mo, d, 0, 0, 0}); };
    // A Wednesday, the 31st, at 09:30. It makes BYMONTHDAY=31 skip the shorter months, and it is
    // not a day that BYDAY=MO,TH or BYDAY=TU would choose, so those rules first occur after the
    // series' own start.
    const poom::LocalSeconds first = *poom::secondsFromCivil({2024, 1, 31, 9, 30, 0});
    for (const char* rule : rules) {
        poom::Expansion whole;
        ASSERT_TRUE(poom::expandRule(rule, first, whole)) << rule;
        poom::SeriesDefinition series;
        series.rule = rule;
        series.start = first;
        series.end = first + 1800;
        // The first window opens before the series does, so its one-day and seven-day lengths must
        // come out empty. The others open on a leap day, in a later spring, and close to a year's
        // end, where seven days already reach into January.
        for (poom::LocalSeconds from : {at(2024, 1, 1), at(2024, 2, 29), at(2025, 3, 30), at(2026, 12, 27)}) {
            for (poom::LocalSeconds length :
                 {poom::secondsPerDay, 7 * poom::secondsPerDay, 45 * poom::secondsPerDay}) {
                std::vector<poom::LocalSeconds> expected, windowed;
                // The window is half open: a start at from belongs to it, one at from + length
                // does not. Only starts count here, so an occurrence running into the window from
                // before is not expected.
                for (poom::LocalSeconds start : whole.starts)
                    if (start >= from && start < from + length)
                        expected.push_back(start);
                // A whole run cut off at its limit before the window's end would make the expected
                // list too short, and a correct window would then look wrong. A rule that ended by
                // itself is not truncated, so its windows are still compared, empty ones included.
                if (!whole.starts.empty() && whole.starts.back() < from + length && whole.truncated)
                    continue; // past what the whole run reached
                ASSERT_TRUE(poom::expandSeries(series, from, from + length, poom::maxStartsPerWindow,
                                               [&](poom::LocalSeconds start) {
                                                   windowed.push_back(start);
                                                   return true;
                                               }));
                EXPECT_EQ(windowed, expected) << rule << " from " << from << " for " << length;
                // A counted rule, as the store runs it: up to the last start counted when saved.
                if (std::string(rule).find("COUNT") != std::string::npos) {
                    // A window that starts late cannot know how many occurrences came before it,
                    // so the count is turned into a last start. COUNT=400 daily from 31 January
                    // 2024 ends on 5 March 2025, and the windows from 30 March 2025 on must be
                    // empty.
                    poom::SeriesDefinition counted = series;
                    counted.countedLast = poom::lastStart(series);
                    ASSERT_TRUE(counted.countedLast) << rule;
                    // The list still holds the first expansion's starts, and adding to it would
                    // double them.
                    windowed.clear();
                    poom::expandSeries(counted, from, from + length, poom::maxStartsPerWindow,
                                       [&](poom::LocalSeconds start) {
                                           windowed.push_back(start);
                                           return true;
                                       });
                    EXPECT_EQ(windowed, expected) << rule << " counted, from " << from;
                }
            }
        }
    }
}

// A calendar busy enough (a series every quarter of an hour beside a daily all-day one) that a
// thread walking through the days moves its occurrences into the span tree: what it lists is
// what a thread's first search of each day, found by start, lists.
TEST_F(SeriesStoreTest, ACrowdedCalendarListsTheSameDaysThroughTheSpanTree) {
    // Three kinds of length are mixed: all-day occurrences that end at midnight, ten-minute ones
    // within the day, and nights from 23:30 to 00:30 that belong to two days.
    const char* text = "BEGIN:VCALENDAR\nVERSION:2.0\n"
                       "BEGIN:VEVENT\nUID:all@test\nSUMMARY:all day\nDTSTART;VALUE=DATE:20240301\n"
                       "DTEND;VALUE=DATE:20240302\nRRULE:FREQ=DAILY\nEND:VEVENT\n"
                       "BEGIN:VEVENT\nUID:tick@test\nSUMMARY:tick\nDTSTART:20240201T000000\nDURATION:PT10M\n"
                       "RRULE:FREQ=MINUTELY;INTERVAL=15\nEND:VEVENT\n"
                       "BEGIN:VEVENT\nUID:night@test\nSUMMARY:night\nDTSTART:20240301T233000\n"
                       "DURATION:PT1H\nRRULE:FREQ=DAILY\nEND:VEVENT\nEND:VCALENDAR\n";
    ASSERT_FALSE(poom::importText(text, "crowded.ics", utc()).refused);
    std::vector<Found> alone;
    // A new thread for each day gives each search a connection that has expanded nothing yet. Each
    // is joined before the next starts, so the shared vector is never written by two at once and
    // day d lands at index d - 1.
    for (int d = 1; d <= 10; ++d) {
        std::thread fresh([&] { alone.push_back(day(2024, 3, d)); });
        fresh.join();
    }
    // Checks one day by number, so that two equally wrong listings cannot pass as equal. The
    // quarters give 24 * 4 = 96; the night of the 9th runs into the 10th, while the all-day
    // occurrence of the 9th ends at its midnight and is not listed.
    ASSERT_EQ(alone[9].size(), 1u + 96 + 2); // the 10th: all day, every quarter, two nights
    for (int d = 1; d <= 10; ++d)
        EXPECT_EQ(day(2024, 3, d), alone[d - 1]) << "day " << d << " in a row";
}

TEST_F(SeriesStoreTest, AStoreThatKeptEveryOccurrenceIsUpgradedOnOpen) {
    // One series with the three states an upgrade must keep apart: Mondays that follow the rule,
    // the 8th left out, and the 15th moved to Tuesday the 16th.
    const char* text =
        "BEGIN:VCALENDAR\nVERSION:2.0\n"
        "BEGIN:VEVENT\nUID:weekly@test\nSUMMARY:weekly\nDTSTART:20240101T090000\nDURATION:PT1H\n"
        "RRULE:FREQ=WEEKLY\nEXDATE:20240108T090000\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:weekly@test\nRECURRENCE-ID:20240115T090000\nSUMMARY:moved\n"
        "DTSTART:20240116T140000\nDURATION:PT1H\nEND:VEVENT\nEND:VCALENDAR\n";
    ASSERT_FALSE(poom::importText(text, "old.ics", utc()).refused);
    // Make it what the store was before: every occurrence in a table of its own, no series index,
    // and the schema texts of then.
    std::string error;
    auto* c = objstore::Store::connection();
    // The main. prefix names the file's own tables, as SQLite looks among a connection's temporary
    // tables first when a name has no prefix. The single inserted row leaves the old table not
    // empty, and its zero times match nothing the searches below expect. The changed schema text
    // and the removed items entry are what the next open finds in meta.
    ASSERT_TRUE(c->exec("CREATE TABLE main.occurrences(id INTEGER PRIMARY KEY, series INTEGER NOT NULL, "
                        "start INTEGER NOT NULL, end INTEGER NOT NULL, match_end INTEGER NOT NULL, "
                        "original INTEGER NOT NULL, changed INTEGER NOT NULL);"
                        "CREATE INDEX main.occurrences_by_series ON occurrences(series, original);"
                        "CREATE VIRTUAL TABLE main.occurrence_spans USING rtree_i32(id, lo, hi);"
                        "INSERT INTO main.occurrences VALUES(1, 5, 0, 0, 0, 0, 0);"
                        "DROP TABLE series_definitions; DROP TABLE appointment_zones;"
                        "DROP TABLE series_changes; DROP INDEX appointment_exceptions_by_original;"
                        "DROP INDEX appointment_exceptions_by_start;"
                        "UPDATE meta SET value = 'old' WHERE key = 'schema';"
                        "DELETE FROM meta WHERE key = 'items';",
                        error))
        << error;
    // Closes and opens the same file again, this time without removing it, so the open meets the
    // old layout.
    TearDown();
    SetUp();
    // The tables of the older layouts must be gone from the file, not merely unused.
    EXPECT_EQ(scalar("SELECT count(*) FROM sqlite_master WHERE name IN ('occurrences', 'occurrence_spans', "
                     "'series_spans', 'series', 'series_counts')"),
              0);
    EXPECT_EQ(scalar("SELECT value FROM meta WHERE key = 'items'"), 3);
    EXPECT_EQ(scalar("SELECT count(*) FROM sqlite_master WHERE name IN "
                     "('appointment_exceptions_by_original', 'appointment_exceptions_by_start', "
                     "'series_definitions_by_longest')"),
              3);
    // The definitions were dropped above, so this row can only have been built again from the
    // appointment and its rule.
    EXPECT_EQ(scalar("SELECT count(*) FROM series_definitions"), 1);
    EXPECT_EQ(day(2024, 1, 1), (Found{{u"weekly", at(2024, 1, 1, 9)}}));
    // The exceptions came through the upgrade: the 8th stays deleted, the 15th is empty because
    // its occurrence moved, and the 16th shows it under its own subject and time.
    EXPECT_TRUE(day(2024, 1, 8).empty());
    EXPECT_TRUE(day(2024, 1, 15).empty());
    EXPECT_EQ(day(2024, 1, 16), (Found{{u"moved", at(2024, 1, 16, 14)}}));
    // A Monday ten years on, far from the dates in the file: the upgraded series is expanded from
    // its endless rule.
    EXPECT_EQ(day(2034, 1, 2), (Found{{u"weekly", at(2034, 1, 2, 9)}}));
}

TEST_F(SeriesStoreTest, AStoreThatKeptSpansApartFromTheRulesIsUpgradedOnOpen) {
    // A counted series in New York's time shown in Berlin's, and one without an end.
    const char* text =
        "BEGIN:VCALENDAR\nVERSION:2.0\n"
        "BEGIN:VEVENT\nUID:counted@test\nSUMMARY:counted\nDTSTART;TZID=America/New_York:20270301T100000\n"
        "DURATION:PT1H\nRRULE:FREQ=WEEKLY;COUNT=4\nEND:VEVENT\n"
        "BEGIN:VEVENT\nUID:open@test\nSUMMARY:open\nDTSTART:20270301T070000\nDURATION:PT1H\n"
        "RRULE:FREQ=DAILY\nEND:VEVENT\nEND:VCALENDAR\n";
    ASSERT_FALSE(poom::importText(text, "spans.ics", *poom::TimeZonePolicy::named("Europe/Berlin")).refused);
    // All Mondays. The counted series falls on 1, 8, 15 and 22 March, so the 22nd is its last day
    // and the 29th is one too many. In Berlin it is at 16:00 on the 1st, and at 15:00 once New
    // York has changed its clocks.
    const std::vector<std::array<int, 3>> days = {{2027, 3, 1}, {2027, 3, 15}, {2027, 3, 22}, {2027, 3, 29}};
    // Listed before the tables are rebuilt, as the standard the upgraded store is held to at the
    // end.
    std::vector<Found> before;
    for (auto [y, m, d] : days)
        before.push_back(day(y, m, d));
    ASSERT_EQ(before[1].size(), 2u); // New York on summer time, Berlin not yet: 15:00
    // Index 1, because the open series at 07:00 comes first.
    EXPECT_EQ(before[1][1], (std::pair<std::u16string, poom::LocalSeconds>{u"counted", at(2027, 3, 15, 15)}));
    ASSERT_EQ(before[3].size(), 1u); // the fourth was the last
    // Make it what the store was before: spans in `series`, counted last starts in
    // `series_counts`, the schema texts of then.
    std::string error;
    auto* c = objstore::Store::connection();
    // The old tables are filled from series_definitions, so it is dropped only after both copies.
    // The series without an end has no counted last start and gets no row in series_counts.
    ASSERT_TRUE(c->exec("CREATE TABLE series(oid INTEGER PRIMARY KEY, first INTEGER NOT NULL, last INTEGER, "
                        "longest INTEGER NOT NULL);"
                        "CREATE INDEX series_by_longest ON series(longest);"
                        "CREATE TABLE series_counts(oid INTEGER PRIMARY KEY, last INTEGER NOT NULL);"
                        "INSERT INTO series SELECT oid, first, last, longest FROM series_definitions;"
                        "INSERT INTO series_counts SELECT oid, counted_last FROM series_definitions "
                        "WHERE counted_last IS NOT NULL;"
                        "DROP TABLE series_definitions;"
                        "UPDATE meta SET value = 'old' WHERE key = 'schema';"
                        "UPDATE meta SET value = 2 WHERE key = 'items';",
                        error))
        << error;
    // Makes sure the old layout really holds a counted last start before the upgrade runs;
    // otherwise the check for it afterwards would prove nothing.
    ASSERT_EQ(scalar("SELECT count(*) FROM series_counts"), 1);
    TearDown();
    SetUp();
    EXPECT_EQ(scalar("SELECT value FROM meta WHERE key = 'items'"), 3);
    EXPECT_EQ(scalar("SELECT count(*) FROM sqlite_master WHERE name IN ('series', 'series_counts')"), 0);
    // The spans and the counted last start came along rather than being worked out anew.
    EXPECT_EQ(scalar("SELECT count(*) FROM series_definitions WHERE last IS NOT NULL AND counted_last IS NOT "
                     "NULL AND zone = 'America/New_York' AND device_zone = 'Europe/Berlin'"),
              1);
    // The endless series has to keep both columns NULL, since a last start made up for it would
    // cut it short.
    EXPECT_EQ(scalar("SELECT count(*) FROM series_definitions WHERE last IS NULL AND counted_last IS NULL"),
              1);
    // The same four days again, now from the upgraded tables: the times across the clock change
    // and the end after four occurrences must not have moved.
    for (std::size_t i = 0; i < days.size(); ++i)
        EXPECT_EQ(day(days[i][0], days[i][1], days[i][2]), before[i]) << "day " << i;
}

} // namespace
} // namespace poomtest
