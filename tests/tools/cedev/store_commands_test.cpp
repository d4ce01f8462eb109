// cedev's store commands run as separate processes on a temporary device.
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include <gtest/gtest.h>

#include "support/child_process.h"
#include "support/temp_device.h"
#include "support/temp_dir.h"

namespace {

// The environment variable DW_BINARY_DIR names the build tree. When it is unset the path becomes
// "./tools/cedev", which works only if the test is started from the build directory.
std::string cedevPath() {
    const char* binary = std::getenv("DW_BINARY_DIR");
    return std::string(binary ? binary : ".") + "/tools/cedev";
}

// getline drops each newline, and a final newline adds no empty element: "a\nb\n" gives 2 strings
// and empty text gives none. The tests rely on this when they use size() as the number of rows
// printed.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

// GoogleTest builds a new fixture for each test, so each starts with its own device and scratch
// directory, and nothing one test stores can reach another.
class StoreCommandsTest : public ::testing::Test {
protected:
    // The device's environment is what leads cedev to the store, so no --device is needed here.
    // The arguments are taken by value because the program's path is inserted in front of them.
    support::RunResult run(std::vector<std::string> args, const support::TempDevice& on) {
        args.insert(args.begin(), cedevPath());
        return support::run(args, on.environment());
    }
    support::RunResult run(std::vector<std::string> args) { return run(std::move(args), device); }
    // Binary mode keeps the bytes as given, which matters where a test expects a line number. The
    // stream is a temporary, closed at the end of its statement, so the file is complete before
    // another process opens it.
    std::filesystem::path write(const char* name, const std::string& text) {
        std::filesystem::path path = files.path() / name;
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // The clock is set to a fixed day, 2024-06-05 at 08:00. The demo test depends on it, since its
    // expected dates lie around that day.
    support::TempDevice device{support::makeTime(2024, 6, 5, 8, 0)};
    support::TempDir files;
};

TEST_F(StoreCommandsTest, BadCommandLinesExitTwoBeforeTheDeviceIsTouched) {
    support::TempDir empty;
    // Only the parent directory exists. Every bad command is pointed at this missing path, so a
    // command that opened or created its device too early would leave something behind here.
    std::filesystem::path untouched = empty.path() / "device";
    // The reason is a fragment to be found somewhere in stderr, not the full message. In the case
    // with "--" before "--help", the word counts as an ordinary argument, so the command must fail
    // with 2 instead of printing help.
    struct Case {
        std::vector<std::string> args;
        const char* reason;
    } cases[] = {
        {{"day"}, "the day is missing"},
        {{"day", "2024-02-30"}, "not a day"},
        {{"day", "5.6.2024"}, "not a day"},
        {{"import"}, "no FILE"},
        {{"import", "--tz", "Mars/Olympus", "x.ics"}, "not a time zone"},
        {{"import", "/no/such/file.ics"}, "not a readable file"},
        {{"export", "a", "b"}, "too many"},
        {{"delete", "abc"}, "not an item's oid"},
        {{"add", "meeting", "x"}, "not appointment or task"},
        {{"add", "appointment", "x"}, "needs --start"},
        {{"add", "appointment", "x", "--start", "2024-06-05T25:00"}, "not a time"},
        {{"add", "appointment", "x", "--start", "2024-06-05T10:00", "--end", "2024-06-05T09:00"},
         "before --start"},
        {{"add", "task", "x", "--priority", "urgent"}, "one of low, normal, high"},
        {{"add", "task", "x", "--due"}, "needs a value"},
        {{"tasks", "extra"}, "no arguments"},
        {{"demo", "now"}, "no arguments"},
        {{"import", "--bogus", "x.ics"}, "cedev import: unknown option '--bogus'"},
        {{"import", "--tz=Mars/Olympus", "x.ics"}, "not a time zone"},
        {{"add", "task", "x", "--location", "Home"}, "'--location' is not an option of task"},
        {{"add", "task", "x", "y"}, "more than one SUBJECT"},
        {{"day", "--", "--help"}, "'--help' is not a day"},
        {{"tasks", "--all"}, "unknown option '--all'"},
        {{"search"}, "TEXT is missing"},
        {{"search", ""}, "TEXT is empty"},
        {{"search", "x", "--from", "June"}, "--from 'June' is not a day"},
        {{"search", "x", "--from", "2024-06-02", "--to", "2024-06-01"}, "--to is before --from"},
    };
    for (const Case& c : cases) {
        // The command line is built by hand instead of through the fixture's run(), because
        // --device has to come before the command and name the missing path.
        std::vector<std::string> args = {cedevPath(), "--device", untouched.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        support::RunResult result = support::run(args);
        EXPECT_EQ(result.exitCode, 2) << c.args[0] << " " << result.err;
        EXPECT_NE(result.err.find(c.reason), std::string::npos) << result.err;
        EXPECT_NE(result.err.find("usage: cedev"), std::string::npos) << result.err;
    }
    // One check after the loop is enough, since all the cases share the path and anything created
    // by one of them would still be there.
    EXPECT_FALSE(std::filesystem::exists(untouched));
    for (const char* command : {"import", "export", "day", "tasks", "add", "delete", "categories", "demo"}) {
        support::RunResult help = support::run({cedevPath(), command, "--help"});
        EXPECT_EQ(help.exitCode, 0) << command;
        // rfind with position 0 can match only at the very start, so comparing its result with 0
        // tests that the help begins with this usage line.
        EXPECT_EQ(help.out.rfind(std::string("usage: cedev [--device DIR] ") + command, 0), 0u) << help.out;
    }
}

TEST_F(StoreCommandsTest, ImportedItemsAreListedByDayAndTasksAndExportedBack) {
    std::filesystem::path ics = std::filesystem::path(DW_SOURCE_DIR) / "tests/platform/poom/data/mixed.ics";
    // The zone is given outright because the rows expected below are written for UTC.
    support::RunResult imported = run({"import", "--tz", "UTC", ics.string()});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    // An item that cannot be read is counted as a problem but does not fail the import while
    // others from the same file come across, hence exit code 0 above.
    EXPECT_NE(imported.out.find("3 appointments, 2 tasks, 0 contacts; 1 problem\n"), std::string::npos)
        << imported.out;
    EXPECT_NE(imported.err.find(ics.string() + ":41: VEVENT: no DTSTART"), std::string::npos) << imported.err;

    // Splits a row at its tabs and drops the oid, which belongs to one store and so cannot be
    // compared between devices. The line must not be empty: begin() + 1 needs at least one part.
    auto columns = [](const std::string& line) {
        std::vector<std::string> parts;
        std::istringstream in(line);
        for (std::string part; std::getline(in, part, '\t');)
            parts.push_back(part);
        return std::vector<std::string>(parts.begin() + 1, parts.end()); // without the oid
    };
    // The end of an item is exclusive: Holiday runs to 2024-06-06T00:00 and is therefore not among
    // the rows of 2024-06-06. Of the three flags, the first is 1 for the all-day Holiday, the
    // second for the items of a series, and the third for the occurrence moved away from its
    // series.
    struct Case {
        const char* day;
        std::vector<std::vector<std::string>> rows;
    } cases[] = {
        {"2024-06-04",
         {{"2024-06-04T00:00", "2024-06-06T00:00", "1", "0", "0", "Holiday"},
          {"2024-06-04T07:00", "2024-06-04T07:15", "0", "1", "0", "Stand-up"}}},
        {"2024-06-06", {{"2024-06-06T09:00", "2024-06-06T09:30", "0", "1", "1", "Stand-up moved"}}},
        {"2024-06-03",
         {{"2024-06-03T07:00", "2024-06-03T07:15", "0", "1", "0", "Stand-up"},
          {"2024-06-03T22:00", "2024-06-03T23:00", "0", "0", "0", "Call, then notes"}}},
    };
    // Holds the raw output in the order of the cases, so that index i below pairs a day's first
    // listing with the one from the other device.
    std::vector<std::string> before;
    for (const Case& c : cases) {
        support::RunResult day = run({"day", c.day});
        ASSERT_EQ(day.exitCode, 0) << day.err;
        std::vector<std::vector<std::string>> rows;
        for (const std::string& line : lines(day.out))
            rows.push_back(columns(line));
        // Whole vectors are compared, so an extra row, a missing row or a different order fails as
        // well as a wrong column.
        EXPECT_EQ(rows, c.rows) << c.day;
        before.push_back(day.out);
    }
    support::RunResult tasks = run({"tasks"});
    ASSERT_EQ(lines(tasks.out).size(), 2u);
    // A dash stands for a date that is not set: this task has no start, only a due day.
    EXPECT_NE(tasks.out.find("-\t2024-06-07\thigh\t0\t0\tWork\tWrite report"), std::string::npos)
        << tasks.out;
    EXPECT_EQ(run({"categories"}).out, "Team\nWork\n");

    // The export, imported on another device, lists the same days.
    std::filesystem::path exported = files.path() / "out.ics";
    ASSERT_EQ(run({"export", exported.string()}).exitCode, 0);
    // This store starts without the imported items, so what it lists for these days has come
    // through the exported file.
    support::TempDevice other;
    ASSERT_EQ(run({"import", exported.string()}, other).exitCode, 0);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        std::vector<std::vector<std::string>> a, b;
        for (const std::string& line : lines(before[i]))
            a.push_back(columns(line));
        for (const std::string& line : lines(run({"day", cases[i].day}, other).out))
            b.push_back(columns(line));
        EXPECT_EQ(a, b) << cases[i].day;
    }
}

// A command that wrote leaves everything in store.db itself when it ends: the log beside it is
// empty, and a copy of the device without it lists the change. A command that only read leaves
// the files as it found them.
TEST_F(StoreCommandsTest, AWritingCommandEndsWithItsChangesInTheStoreFileItself) {
    ASSERT_EQ(run({"add", "appointment", "Dentist", "--start", "2024-06-05T10:00"}).exitCode, 0);
    const std::filesystem::path store = device.path() / "store.db";
    // SQLite names its write-ahead log after the database file with "-wal" appended.
    const std::filesystem::path log = store.string() + "-wal";
    // This has to be an ASSERT ahead of the size check, because file_size throws when the file
    // does not exist.
    ASSERT_TRUE(std::filesystem::exists(log));
    EXPECT_EQ(std::filesystem::file_size(log), 0u);

    // Here --device chooses the directory, so the same lambda can read both the original and the
    // copy. The exit code is checked with EXPECT because ASSERT macros return without a value and
    // cannot be used in a function that returns a string.
    auto listed = [this](const std::filesystem::path& on) {
        support::RunResult day = run({"--device", on.string(), "day", "2024-06-05"});
        EXPECT_EQ(day.exitCode, 0) << day.err;
        return day.out;
    };
    // Taken after the write and before the first read, so an equal time afterwards shows that
    // listing did not write to store.db.
    const auto stamp = std::filesystem::last_write_time(store);
    EXPECT_NE(listed(device.path()).find("\tDentist\n"), std::string::npos);
    EXPECT_EQ(std::filesystem::file_size(log), 0u);
    EXPECT_EQ(std::filesystem::last_write_time(store), stamp);

    const std::filesystem::path copy = files.path() / "copy";
    std::filesystem::copy(device.path(), copy, std::filesystem::copy_options::recursive);
    // Any change still held only in the log would be lost with it, so finding Dentist in the copy
    // proves that the row is in store.db. remove() just returns false if a file is not there.
    std::filesystem::remove(copy / "store.db-wal");
    std::filesystem::remove(copy / "store.db-shm");
    EXPECT_NE(listed(copy).find("\tDentist\n"), std::string::npos);
}

TEST_F(StoreCommandsTest, AFileThatIsNotACalendarFailsAndTheStoreKeepsWhatItHad) {
    support::RunResult added =
        run({"add", "appointment", "Keep me", "--start", "2024-06-05T10:00", "--minutes", "30"});
    ASSERT_EQ(added.exitCode, 0) << added.err;
    std::filesystem::path notes = write("notes.ics", "shopping list: milk, eggs\n");
    // The good file comes second on the command line, so its event can arrive only if the import
    // carries on after the file it rejects. The exit code is 1 all the same.
    std::filesystem::path good = write("good.ics", "BEGIN:VCALENDAR\nVERSION:2.0\nBEGIN:VEVENT\nSUMMARY:New\n"
                                                   "DTSTART:20240605T120000\nEND:VEVENT\nEND:VCALENDAR\n");
    support::RunResult result = run({"import", notes.string(), good.string()});
    EXPECT_EQ(result.exitCode, 1);
    EXPECT_NE(result.err.find(notes.string() + ": not a calendar or address book"), std::string::npos)
        << result.err;
    std::vector<std::string> day = lines(run({"day", "2024-06-05"}).out);
    // The size is asserted before day[0] and day[1] are used. The rows come in order of start: the
    // kept item at 10:00, then the new one at 12:00.
    ASSERT_EQ(day.size(), 2u);
    EXPECT_NE(day[0].find("\t2024-06-05T10:00\t2024-06-05T10:30\t0\t0\t0\tKeep me"), std::string::npos);
    EXPECT_NE(day[1].find("\tNew"), std::string::npos);

    // add prints the new item's oid on its first line. at() throws if nothing was printed, where
    // [] would be undefined.
    std::string oid = lines(added.out).at(0);
    EXPECT_EQ(run({"delete", oid}).exitCode, 0);
    // The oid is well formed but no longer in the store, so this is a failure at run time with
    // code 1, not a bad command line with code 2.
    EXPECT_EQ(run({"delete", oid}).exitCode, 1);
    EXPECT_EQ(lines(run({"day", "2024-06-05"}).out).size(), 1u);
}

// What an import says: the counts with their plurals, each problem with its file and line, and
// status 1 when a file gave nothing.
TEST_F(StoreCommandsTest, ImportReportsCountsProblemsAndFailsWhenNothingCameAcross) {
    const std::string head = "BEGIN:VCALENDAR\nVERSION:2.0\n";
    std::filesystem::path unreadable =
        write("unreadable.ics", head + "BEGIN:VEVENT\nUID:a\nSUMMARY:No start\n"
                                       "END:VEVENT\nEND:VCALENDAR\n");
    // calcurse writes a relative TRIGGER without its T.
    const std::string alarm = head + "BEGIN:VEVENT\nUID:b\nSUMMARY:Dentist\nDTSTART:20240605T100000\n"
                                     "BEGIN:VALARM\nACTION:DISPLAY\nTRIGGER:-P300S\nEND:VALARM\nEND:VEVENT\n"
                                     "END:VCALENDAR\n";
    std::filesystem::path withAlarm = write("alarm.ics", alarm);

    support::RunResult nothing = run({"import", unreadable.string()});
    EXPECT_EQ(nothing.exitCode, 1);
    EXPECT_EQ(nothing.out, unreadable.string() + ": 0 appointments, 0 tasks, 0 contacts; 1 problem\n");
    EXPECT_NE(nothing.err.find(unreadable.string() + ":3: VEVENT: no DTSTART"), std::string::npos)
        << nothing.err;
    EXPECT_NE(nothing.err.find(unreadable.string() + ": nothing was imported"), std::string::npos)
        << nothing.err;

    // An alarm that cannot be read costs only the alarm. The appointment is still imported, so the
    // problem is reported and the exit code stays 0.
    support::RunResult one = run({"import", withAlarm.string()});
    EXPECT_EQ(one.exitCode, 0) << one.err;
    EXPECT_EQ(one.out, withAlarm.string() + ": 1 appointment, 0 tasks, 0 contacts; 1 problem\n");
    // Compared as a whole, so a second message or a missing "cedev import: " in front would fail.
    EXPECT_EQ(one.err,
              "cedev import: " + withAlarm.string() + ":9: VEVENT: a TRIGGER that cannot be read: -P300S\n");

    // Standard input, named so in the problems; the same UID replaces the item.
    support::RunResult piped =
        support::run({"/bin/sh", "-c", "exec \"$0\" import - < \"$1\"", cedevPath(), withAlarm.string()},
                     device.environment());
    EXPECT_EQ(piped.exitCode, 0) << piped.err;
    // The replaced item is also part of the count: one appointment came in, and that same one took
    // the place of the item with UID b.
    EXPECT_EQ(piped.out, "stdin: 1 appointment, 0 tasks, 0 contacts (1 replaced by UID); 1 problem\n");
    EXPECT_NE(piped.err.find("stdin:9: VEVENT: a TRIGGER"), std::string::npos) << piped.err;
    EXPECT_EQ(lines(run({"day", "2024-06-05"}).out).size(), 1u);

    support::RunResult exported = run({"export", "-"});
    EXPECT_EQ(exported.exitCode, 0);
    EXPECT_NE(exported.out.find("SUMMARY:Dentist"), std::string::npos) << exported.out;
}

// One damaged page of the store costs only the items on it: export writes every other item, names
// the ones it could not read, and says so in its exit code.
TEST_F(StoreCommandsTest, ExportWritesEveryReadableItemAndNamesTheOthers) {
    std::string calendar = "BEGIN:VCALENDAR\nVERSION:2.0\n";
    // The 900-byte description limits how many items fit in one 4096-byte page to four, so a
    // damaged page can cost only a few of the 300. The dot after the number keeps a search for
    // "Item-15." from matching "Item-150.".
    for (int i = 0; i < 300; ++i)
        calendar += "BEGIN:VEVENT\nUID:u" + std::to_string(i) + "\nSUMMARY:Item-" + std::to_string(i) +
                    ".\nDESCRIPTION:" + std::string(900, 'x') + "\nDTSTART:20240605T120000\nEND:VEVENT\n";
    calendar += "END:VCALENDAR\n";
    support::RunResult imported = run({"import", write("many.ics", calendar).string()});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;

    // The page that holds one item's row, its header overwritten.
    const std::filesystem::path store = device.path() / "store.db";
    std::string bytes;
    {
        std::ifstream in(store, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), {});
    }
    // The row can be found in store.db itself because a writing command leaves its log empty when
    // it ends.
    const std::size_t at = bytes.find("Item-150.");
    ASSERT_NE(at, std::string::npos);
    {
        // Opening with in and out together keeps the existing contents; out alone would truncate
        // the store.
        std::fstream file(store, std::ios::in | std::ios::out | std::ios::binary);
        // Integer division rounds down to the start of the 4096-byte page: an offset of 10000
        // becomes 2 * 4096 = 8192. The eight bytes written there replace the start of the page's
        // header, not the item's text.
        file.seekp(static_cast<std::streamoff>(at / 4096 * 4096));
        file.write("\xff\xff\xff\xff\xff\xff\xff\xff", 8);
    }

    support::RunResult exported = run({"export"});
    EXPECT_EQ(exported.exitCode, 1);
    EXPECT_NE(exported.err.find("cannot be read; it is left out"), std::string::npos) << exported.err;
    EXPECT_EQ(exported.out.find("Item-150."), std::string::npos);
    int kept = 0;
    for (int i = 0; i < 300; ++i)
        kept += exported.out.find("Item-" + std::to_string(i) + ".") != std::string::npos;
    // Each item left out takes one line of stderr, so the items found and the lines must add up to
    // 300. An item lost without a message, or a message of another kind, breaks the sum.
    const auto left = lines(exported.err).size();
    EXPECT_EQ(kept + static_cast<int>(left), 300) << exported.err;
    // The sum alone would also hold if export gave up on everything and said so. This bound limits
    // the loss to fewer than 50 items.
    EXPECT_GT(kept, 250);
}

TEST_F(StoreCommandsTest, DemoFillsTheDaysAroundTheDeviceClock) {
    support::RunResult demo = run({"demo"});
    ASSERT_EQ(demo.exitCode, 0) << demo.err;
    ASSERT_EQ(run({"demo"}).exitCode, 0); // again: replaced, not doubled

    std::string today = run({"day", "2024-06-05"}).out;
    // The meeting and the client call clash; the stand-up and the choir are series.
    EXPECT_NE(today.find("2024-06-05T09:00\t2024-06-05T10:00\t0\t0\t0\tTeam meeting"), std::string::npos)
        << today;
    EXPECT_NE(today.find("2024-06-05T09:30\t2024-06-05T10:30\t0\t0\t0\tClient call"), std::string::npos)
        << today;
    // The subject is the last column, so the newline after it makes sure that this is the whole
    // subject.
    EXPECT_NE(today.find("\t0\t1\t0\tStand-up\n"), std::string::npos) << today;
    EXPECT_NE(today.find("\t0\t1\t0\tChoir practice\n"), std::string::npos) << today;
    // The four items checked above and one more. A second demo run that added instead of replacing
    // would raise this number.
    EXPECT_EQ(lines(today).size(), 5u) << today;
    EXPECT_NE(run({"day", "2024-06-06"}).out.find("\t0\t1\t1\tStand-up (moved)"), std::string::npos);
    EXPECT_EQ(run({"day", "2024-06-07"}).out.find("Stand-up"), std::string::npos); // the deleted one
    std::string overnight = run({"day", "2024-06-08"}).out;
    EXPECT_NE(overnight.find("Night flight"), std::string::npos);
    // The first flag is 1, which marks the holiday as an all-day item.
    EXPECT_NE(overnight.find("\t1\t0\t0\tCompany holiday"), std::string::npos);

    std::vector<std::string> tasks = lines(run({"tasks"}).out);
    EXPECT_EQ(tasks.size(), 9u);
    // oid, start, due, importance, complete, private, categories, subject
    std::map<std::string, int> importance;
    // The comparisons in the loop yield 0 or 1, so adding them counts the tasks they hold for.
    int done = 0, undated = 0, hidden = 0;
    for (const std::string& t : tasks) {
        std::vector<std::string> c;
        std::istringstream in(t);
        for (std::string part; std::getline(in, part, '\t');)
            c.push_back(part);
        // Needed before the columns are indexed, as [] does not check its range. An empty field
        // between two tabs still counts as a column; an empty one at the end of the line would
        // not.
        ASSERT_EQ(c.size(), 8u) << t;
        ++importance[c[3]];
        done += c[4] == "1";
        undated += c[1] == "-" && c[2] == "-";
        hidden += c[5] == "1";
    }
    // Indexing a map adds a missing key with the value 0, so both names are part of the size
    // checked next. The later checks for at least 1 show that tasks really had them, which leaves
    // exactly one other importance in the list.
    int high = importance["high"], low = importance["low"];
    EXPECT_EQ(importance.size(), 3u);
    EXPECT_EQ(hidden, 2);
    EXPECT_GE(high, 1);
    EXPECT_GE(low, 1);
    EXPECT_GE(done, 1);
    EXPECT_EQ(undated, 1);
    // The whole output is compared: each name once, in alphabetical order, even though the demo
    // ran twice.
    EXPECT_EQ(run({"categories"}).out, "Business\nFamily\nHoliday\nIdeas\nPersonal\nWork\n");
}

} // namespace
