// cedev search on a temporary device: what a text finds (case, accents and wildcards), how the
// index follows changes made after it was built, the Turkish dotted and dotless i, and the ranges.
#include <cstdlib>
#include <sstream>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/temp_device.h"

namespace {

// Falls back to a path relative to the current directory if DW_BINARY_DIR is not set.
std::string cedevPath() {
    const char* binary = std::getenv("DW_BINARY_DIR");
    return std::string(binary ? binary : ".") + "/tools/cedev";
}

// All access goes through separate cedev processes, so whatever one search leaves for the next has
// to be stored on the device.
class SearchTest : public ::testing::Test {
protected:
    support::RunResult run(std::vector<std::string> args) {
        args.insert(args.begin(), cedevPath());
        return support::run(args, device.environment());
    }
    // Returns the first line of output, the new item's oid, which delete takes. It uses EXPECT
    // because ASSERT cannot be used in a function that returns a value.
    std::string add(std::vector<std::string> args) {
        args.insert(args.begin(), "add");
        support::RunResult added = run(args);
        EXPECT_EQ(added.exitCode, 0) << added.err;
        return added.out.substr(0, added.out.find('\n'));
    }
    // The last column of each row: the subject.
    std::vector<std::string> subjects(std::vector<std::string> args) {
        args.insert(args.begin(), "search");
        support::RunResult found = run(args);
        EXPECT_EQ(found.exitCode, 0) << found.err;
        std::vector<std::string> out;
        std::istringstream lines(found.out);
        // A line without a tab is kept whole: rfind then gives npos, and adding 1 makes it 0.
        for (std::string line; std::getline(lines, line);)
            out.push_back(line.substr(line.rfind('\t') + 1));
        return out;
    }
    // A fixed time, 5 June 2024 at 08:00, keeps the tests independent of the day they run on.
    support::TempDevice device{support::makeTime(2024, 6, 5, 8, 0)};
};

using Subjects = std::vector<std::string>;

TEST_F(SearchTest, FindsAnyTextOfAnItemWithoutCaseOrAccents) {
    add({"appointment", "Zahnarzt Dr. Łukasz", "--start", "2024-06-10T10:00", "--location", "Zürich",
         "--notes", "Bring the INSURANCE card"});
    // Four occurrences, but a search without a range lists the series as one row.
    add({"appointment", "Team sync", "--start", "2024-06-03T09:00", "--repeat", "weekly", "--count", "4",
         "--categories", "Büro,Weekly"});
    add({"appointment", "50% [draft]* review", "--start", "2024-06-07T14:00"});
    // Shares the word Zürich with the first appointment, which shows that tasks are searched just
    // with --tasks, and appointments just without it.
    add({"task", "Renew ZÜRICH parking", "--due", "2024-06-20", "--categories", "Car"});
    struct Case {
        std::vector<std::string> args;
        // In the order printed. For "a" the starts are 3, 7 and 10 June, while the items were
        // added in another order.
        Subjects found;
    } cases[] = {
        {{"zurich"}, {"Zahnarzt Dr. Łukasz"}},    // the location, accent left out
        {{"ZÜRICH"}, {"Zahnarzt Dr. Łukasz"}},    // accent and capitals given
        {{"insurance"}, {"Zahnarzt Dr. Łukasz"}}, // the notes
        {{"buro"}, {"Team sync"}},                // the categories; a series once
        {{"łukasz"}, {"Zahnarzt Dr. Łukasz"}},    // a letter of its own, not an accent
        {{"a"}, {"Team sync", "50% [draft]* review", "Zahnarzt Dr. Łukasz"}}, // start order
        {{"[draft]*"}, {"50% [draft]* review"}},                              // wildcards are letters
        {{"d?aft"}, {}},
        {{"sync zurich"}, {}}, // one text, not words
        {{"zurich", "--tasks"}, {"Renew ZÜRICH parking"}},
        {{"car", "--tasks"}, {"Renew ZÜRICH parking"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(subjects(c.args), c.found) << c.args[0];

    support::RunResult row = run({"search", "insurance"});
    // The end is an hour after the start, as no length was given. The oid in front of the first
    // tab is left out of the comparison.
    EXPECT_NE(row.out.find("\t2024-06-10T10:00\t2024-06-10T11:00\t0\t0\t0\tZahnarzt Dr. Łukasz\n"),
              std::string::npos)
        << row.out;
}

TEST_F(SearchTest, FollowsItemsAddedChangedAndDeletedAfterTheIndexWasBuilt) {
    std::string dentist = add({"appointment", "Dentist", "--start", "2024-06-10T10:00"});
    // This first search builds the index, so the changes below have to reach one that already
    // exists.
    EXPECT_EQ(subjects({"dentist"}), Subjects{"Dentist"});
    add({"appointment", "Dentist again", "--start", "2024-07-10T10:00"});
    ASSERT_EQ(run({"delete", dentist}).exitCode, 0);
    // Covers both directions at once: the added item is found and the deleted one is gone.
    EXPECT_EQ(subjects({"dentist"}), Subjects{"Dentist again"});

    // An import that replaces an item by its UID changes its texts in place.
    support::Environment env = device.environment();
    std::string ics = "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nUID:u1\nSUMMARY:Piano lesson\n"
                      "DTSTART:20240612T170000\nEND:VEVENT\nEND:VCALENDAR\n";
    // The shell pipes the text into cedev: $0 is the program and $1 the calendar. With '%s',
    // printf passes percent signs and backslashes through untouched, and the pipeline's exit code
    // is that of cedev, its last command.
    support::RunResult first =
        support::run({"/bin/sh", "-c", "printf '%s' \"$1\" | exec \"$0\" import -", cedevPath(), ics}, env);
    ASSERT_EQ(first.exitCode, 0) << first.err;
    EXPECT_EQ(subjects({"piano"}), Subjects{"Piano lesson"});
    // 12 is the length of "Piano lesson". The UID stays u1, which makes the second import a
    // replacement.
    std::string changed = ics.replace(ics.find("Piano lesson"), 12, "Violin lesson");
    ASSERT_EQ(support::run(
                  {"/bin/sh", "-c", "printf '%s' \"$1\" | exec \"$0\" import -", cedevPath(), changed}, env)
                  .exitCode,
              0);
    EXPECT_EQ(subjects({"piano"}), Subjects{});
    // One hit and not two: the item was changed, not added again.
    EXPECT_EQ(subjects({"lesson"}), Subjects{"Violin lesson"});
}

TEST_F(SearchTest, ATurkishDeviceKeepsDottedAndDotlessIApart) {
    add({"appointment", "ISPARTA trip", "--start", "2024-06-10T10:00"});
    add({"appointment", "İZMİR trip", "--start", "2024-06-11T10:00"});
    EXPECT_EQ(subjects({"isparta"}), Subjects{"ISPARTA trip"}); // the device's locale is en_US
    // No item changes here, only the locale, so an index folded by the old locale's rules must not
    // answer the next search.
    ASSERT_EQ(run({"reg", "set", "HKLM\\System\\Locale", "User", "string", "tr_TR"}).exitCode, 0);
    EXPECT_EQ(subjects({"isparta"}), Subjects{});
    EXPECT_EQ(subjects({"ısparta"}), Subjects{"ISPARTA trip"});
    EXPECT_EQ(subjects({"izmir"}), Subjects{"İZMİR trip"});
}

TEST_F(SearchTest, ARangeListsTheOccurrencesAndTheTasksDueInIt) {
    // The five occurrences fall on 3, 10, 17 and 24 June and 1 July.
    add({"appointment", "Yoga", "--start", "2024-06-03T18:00", "--repeat", "weekly", "--count", "5"});
    add({"appointment", "Yoga mat shopping", "--start", "2024-06-12T12:00"});
    add({"task", "Yoga fee", "--due", "2024-06-14"});
    add({"task", "Yoga book"});

    // With a range a series yields one row per occurrence, and the last day counts in full: the
    // 17th at 18:00 is listed.
    support::RunResult range = run({"search", "yoga", "--from", "2024-06-10", "--to", "2024-06-17"});
    ASSERT_EQ(range.exitCode, 0) << range.err;
    std::vector<std::string> starts;
    std::istringstream lines(range.out);
    for (std::string line; std::getline(lines, line);)
        starts.push_back(line.substr(line.find('\t') + 1, 16) + " " + line.substr(line.rfind('\t') + 1));
    EXPECT_EQ(starts, (Subjects{"2024-06-10T18:00 Yoga", "2024-06-12T12:00 Yoga mat shopping",
                                "2024-06-17T18:00 Yoga"}));
    // Just the occurrence of 1 July is left.
    EXPECT_EQ(subjects({"yoga", "--from", "2024-06-25"}), (Subjects{"Yoga"}));
    // The task with a due date comes before the one without.
    EXPECT_EQ(subjects({"yoga", "--tasks"}), (Subjects{"Yoga fee", "Yoga book"}));
    // The due date may equal the last day. A task without one is in no range, so Yoga book drops
    // out.
    EXPECT_EQ(subjects({"yoga", "--tasks", "--to", "2024-06-14"}), Subjects{"Yoga fee"});
}

} // namespace
