#include <sqlite3.h>

#include <thread>

#include "poom/recurrence_rule.h"
#include "poom_fixture.h"

namespace poomtest {
namespace {

class SeriesTest : public StoreTest {
protected:
    // Daily at 23:00 for an hour, ten times from 2024-03-01.
    IAppointment* makeDailySeries() {
        // The end is midnight of the next day, which makes each occurrence 60 minutes long.
        IAppointment* series = newAppointment(u"standup", at(2024, 3, 1, 23), at(2024, 3, 2, 0));
        IRecurrencePattern* pattern = nullptr;
        EXPECT_EQ(series->GetRecurrencePattern(&pattern), S_OK);
        pattern->put_RecurrenceType(olRecursDaily);
        pattern->put_Occurrences(10);
        pattern->Release();
        // newAppointment saved the item before it had a pattern, so a second Save is needed to
        // store the recurrence.
        EXPECT_EQ(series->Save(), S_OK);
        return series;
    }
    // The time must be the exact start of an occurrence: 23:00 on the 5th finds one and 22:00
    // gives null. The caller owns the result.
    IAppointment* occurrence(IAppointment* series, poom::LocalSeconds start) {
        IRecurrencePattern* pattern = nullptr;
        series->GetRecurrencePattern(&pattern);
        IAppointment* found = nullptr;
        HRESULT result = pattern->GetOccurrence(poom::dateFromSeconds(start), &found);
        pattern->Release();
        return SUCCEEDED(result) ? found : nullptr;
    }
};

TEST_F(SeriesTest, OccurrencesCarryTheSeriesOidAndTheirOwnTimes) {
    IAppointment* series = makeDailySeries();
    LONG seriesOid = 0;
    series->get_Oid(&seriesOid);
    IPOutlookItemCollection* items = calendar(true);
    auto found = findAll(items, dayRestriction(at(2024, 3, 5)));
    // The 4th's occurrence runs into the 5th; the 5th's own starts that evening.
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].second, at(2024, 3, 4, 23));
    EXPECT_EQ(found[1].second, at(2024, 3, 5, 23));
    // The tenth occurrence starts on the 10th and ends at 00:00 on the 11th, so the 11th still
    // matches and the 12th is the first empty day.
    EXPECT_TRUE(findAll(items, dayRestriction(at(2024, 3, 12))).empty()); // after the tenth

    IAppointment* one = occurrence(series, at(2024, 3, 5, 23));
    ASSERT_NE(one, nullptr);
    LONG oid = 0;
    LONG minutes = 0;
    one->get_Oid(&oid);
    one->get_Duration(&minutes);
    EXPECT_EQ(oid, seriesOid);
    EXPECT_EQ(minutes, 60);
    one->Release();
    EXPECT_EQ(occurrence(series, at(2024, 3, 5, 22)), nullptr);
    items->Release();
    series->Release();
}

TEST_F(SeriesTest, DeletedAndChangedOccurrencesAreExceptionsOfTheSeries) {
    IAppointment* series = makeDailySeries();
    IAppointment* gone = occurrence(series, at(2024, 3, 3, 23));
    ASSERT_NE(gone, nullptr);
    // Delete on an occurrence removes that date alone; the other days of the series are still
    // found below.
    EXPECT_EQ(gone->Delete(), S_OK);
    gone->Release();
    IAppointment* moved = occurrence(series, at(2024, 3, 6, 23));
    ASSERT_NE(moved, nullptr);
    BSTR subject = SysAllocString(u"retro");
    moved->put_Subject(subject);
    SysFreeString(subject);
    moved->put_Start(poom::dateFromSeconds(at(2024, 3, 6, 10)));
    EXPECT_EQ(moved->Save(), S_OK);
    moved->Release();

    IPOutlookItemCollection* items = calendar(true);
    auto third = findAll(items, dayRestriction(at(2024, 3, 3)));
    ASSERT_EQ(third.size(), 1u); // only the 2nd's occurrence running past midnight
    EXPECT_EQ(third[0].second, at(2024, 3, 2, 23));
    auto sixth = findAll(items, dayRestriction(at(2024, 3, 6)));
    // The occurrence of the 5th ends at midnight and so touches the 6th. The changed one appears
    // at 10:00 and nothing is left at its old time of 23:00.
    ASSERT_EQ(sixth.size(), 2u);
    EXPECT_EQ(sixth[0], std::make_pair(std::u16string(u"standup"), at(2024, 3, 5, 23)));
    EXPECT_EQ(sixth[1], std::make_pair(std::u16string(u"retro"), at(2024, 3, 6, 10)));

    IRecurrencePattern* pattern = nullptr;
    series->GetRecurrencePattern(&pattern);
    IExceptions* exceptions = nullptr;
    ASSERT_EQ(pattern->get_Exceptions(&exceptions), S_OK);
    int count = 0;
    exceptions->get_Count(&count);
    ASSERT_EQ(count, 2);
    // The collection is indexed from 1. The deleted date, the 3rd, comes before the changed one,
    // the 6th.
    for (int i = 1; i <= count; ++i) {
        IException* exception = nullptr;
        ASSERT_EQ(exceptions->Item(i, &exception), S_OK);
        DATE original = 0;
        exception->get_OriginalDate(&original);
        IAppointment* item = nullptr;
        HRESULT result = exception->get_AppointmentItem(&item);
        if (i == 1) {
            EXPECT_EQ(*poom::secondsFromDate(original), at(2024, 3, 3, 23));
            // A deleted occurrence has no appointment to hand out, so the call fails and the
            // pointer stays null.
            EXPECT_TRUE(FAILED(result));
            EXPECT_EQ(item, nullptr);
        } else {
            // The original date stays at 23:00 although the item now starts at 10:00; it tells
            // which occurrence the exception stands for.
            EXPECT_EQ(*poom::secondsFromDate(original), at(2024, 3, 6, 23));
            ASSERT_EQ(result, S_OK);
            EXPECT_EQ(subjectOf(item), u"retro");
            item->Release();
        }
        exception->Release();
    }
    exceptions->Release();
    pattern->Release();
    items->Release();
    series->Release();
}

// The days of a short series found by their starts and through the span tree, then again once a
// series with three-day occurrences makes every search go through the tree: the same rows in the
// same order, also where a moved occurrence starts at another one's start.
TEST_F(SeriesTest, ShortAndLongOccurrencesAreFoundAlikeWhicheverWayTheDayIsSearched) {
    IAppointment* series = makeDailySeries();
    IAppointment* moved = occurrence(series, at(2024, 3, 4, 23));
    ASSERT_NE(moved, nullptr);
    BSTR subject = SysAllocString(u"moved");
    moved->put_Subject(subject);
    SysFreeString(subject);
    moved->put_Start(poom::dateFromSeconds(at(2024, 3, 6, 23)));
    EXPECT_EQ(moved->Save(), S_OK);
    moved->Release();

    using Day = std::vector<std::pair<std::u16string, poom::LocalSeconds>>;
    const std::u16string standup = u"standup", trip = u"trip", movedHere = u"moved";
    std::vector<std::pair<poom::LocalSeconds, Day>> days;
    auto check = [&](const char* how) {
        // Each day on a connection of its own (a thread's first search covers that window alone
        // and finds it by start), then all of them in a row on this thread's, which goes on to
        // the span tree once it covers more.
        for (const auto& entry : days) {
            Day found;
            std::thread fresh([&] {
                IPOutlookItemCollection* items = calendar(true);
                found = findAll(items, dayRestriction(entry.first));
                items->Release();
            });
            fresh.join();
            EXPECT_EQ(found, entry.second) << how << ", day " << entry.first / 86400 << " alone";
        }
        for (int pass = 0; pass < 2; ++pass) {
            for (const auto& entry : days) {
                IPOutlookItemCollection* items = calendar(true);
                EXPECT_EQ(findAll(items, dayRestriction(entry.first)), entry.second)
                    << how << ", day " << entry.first / 86400 << " in a row";
                items->Release();
            }
        }
    };
    days = {
        {at(2024, 3, 4), {{standup, at(2024, 3, 3, 23)}}},
        {at(2024, 3, 5), {{standup, at(2024, 3, 5, 23)}}},
        {at(2024, 3, 6),
         {{standup, at(2024, 3, 5, 23)}, {standup, at(2024, 3, 6, 23)}, {movedHere, at(2024, 3, 6, 23)}}},
        {at(2024, 3, 7),
         {{standup, at(2024, 3, 6, 23)}, {movedHere, at(2024, 3, 6, 23)}, {standup, at(2024, 3, 7, 23)}}},
    };
    check("short");

    // Three days from each Tuesday at noon: the 5th's runs from before the 4th's end to the 8th.
    IAppointment* longOne = newAppointment(u"trip", at(2024, 3, 5, 12), at(2024, 3, 8, 12));
    IRecurrencePattern* pattern = nullptr;
    ASSERT_EQ(longOne->GetRecurrencePattern(&pattern), S_OK);
    pattern->put_RecurrenceType(olRecursWeekly);
    pattern->put_DayOfWeekMask(olTuesday);
    pattern->put_Occurrences(3);
    pattern->Release();
    ASSERT_EQ(longOne->Save(), S_OK);
    const poom::LocalSeconds tripStart = at(2024, 3, 5, 12);
    days = {
        {at(2024, 3, 4), {{standup, at(2024, 3, 3, 23)}}},
        {at(2024, 3, 5), {{trip, tripStart}, {standup, at(2024, 3, 5, 23)}}},
        {at(2024, 3, 6),
         {{trip, tripStart},
          {standup, at(2024, 3, 5, 23)},
          {standup, at(2024, 3, 6, 23)},
          {movedHere, at(2024, 3, 6, 23)}}},
        {at(2024, 3, 7),
         {{trip, tripStart},
          {standup, at(2024, 3, 6, 23)},
          {movedHere, at(2024, 3, 6, 23)},
          {standup, at(2024, 3, 7, 23)}}},
        {at(2024, 3, 8), {{trip, tripStart}, {standup, at(2024, 3, 7, 23)}, {standup, at(2024, 3, 8, 23)}}},
        {at(2024, 3, 13), {{trip, at(2024, 3, 12, 12)}}},
        {at(2024, 3, 22), {{trip, at(2024, 3, 19, 12)}}},
        {at(2024, 3, 23), {}},
    };
    check("long");

    // Without the long series a thread's first window is found by start again, with nothing of it.
    ASSERT_EQ(longOne->Delete(), S_OK);
    longOne->Release();
    days = {
        {at(2024, 3, 5), {{standup, at(2024, 3, 5, 23)}}},
        {at(2024, 3, 7),
         {{standup, at(2024, 3, 6, 23)}, {movedHere, at(2024, 3, 6, 23)}, {standup, at(2024, 3, 7, 23)}}},
        {at(2024, 3, 13), {}},
    };
    check("short again");
    series->Release();
}

// A thread's first search makes its connection's occurrence tables inside the expansion's
// savepoint; when the expansion fails there, the tables are rolled back with it, and the next
// search must make them again rather than fail on them for as long as the connection lives.
TEST_F(SeriesTest, ASearchAfterAFailedFirstExpansionFindsTheDay) {
    IAppointment* series = makeDailySeries();
    series->Release();
    auto renameExceptions = [](const char* from, const char* to) {
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(objstore::Store::path().c_str(), &db), SQLITE_OK);
        std::string sql = std::string("ALTER TABLE ") + from + " RENAME TO " + to;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK) << sqlite3_errmsg(db);
        sqlite3_close(db);
    };
    std::vector<std::pair<std::u16string, poom::LocalSeconds>> before, after;
    HRESULT failed = S_OK, found = E_FAIL;
    std::thread fresh([&] {
        renameExceptions("appointment_exceptions", "appointment_exceptions_away");
        IPOutlookItemCollection* items = calendar(true);
        before = findAll(items, dayRestriction(at(2024, 3, 5)), &failed);
        renameExceptions("appointment_exceptions_away", "appointment_exceptions");
        after = findAll(items, dayRestriction(at(2024, 3, 5)), &found);
        items->Release();
    });
    fresh.join();
    EXPECT_TRUE(FAILED(failed)) << "the expansion could not read the exceptions";
    EXPECT_TRUE(before.empty());
    EXPECT_EQ(found, S_OK);
    using Day = std::vector<std::pair<std::u16string, poom::LocalSeconds>>;
    EXPECT_EQ(after, (Day{{u"standup", at(2024, 3, 4, 23)}, {u"standup", at(2024, 3, 5, 23)}}));
}

TEST_F(SeriesTest, ImpossibleAndHugeRulesAreBounded) {
    // February 30 does not exist, the second rule asks for a hundred million starts, and the third
    // has no end.
    struct Row {
        const char* rule;
        std::size_t atMost;
    } rows[] = {
        {"FREQ=YEARLY;BYMONTH=2;BYMONTHDAY=30", 1},
        {"FREQ=SECONDLY;COUNT=100000000", poom::maxOccurrences},
        {"FREQ=DAILY", poom::maxOccurrences},
    };
    // A rule libical cannot iterate is refused rather than expanded.
    for (const Row& row : rows) {
        poom::Expansion expansion;
        // Refusing a rule is accepted here; the limit applies to the rules that do expand.
        if (poom::expandRule(row.rule, at(2024, 1, 1), expansion)) {
            EXPECT_LE(expansion.starts.size(), row.atMost) << row.rule;
        }
    }
    poom::Expansion endless;
    ASSERT_TRUE(poom::expandRule("FREQ=DAILY", at(2024, 1, 1), endless));
    // Without COUNT or UNTIL the list fills to exactly the limit, and the truncated flag tells the
    // caller that more dates would follow.
    EXPECT_EQ(endless.starts.size(), poom::maxOccurrences);
    EXPECT_TRUE(endless.truncated);
    poom::Expansion expansion;
    EXPECT_FALSE(poom::expandRule("FREQ=SOMETIMES", at(2024, 1, 1), expansion));
}

} // namespace
} // namespace poomtest
