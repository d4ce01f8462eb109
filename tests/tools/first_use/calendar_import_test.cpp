// A calendar exported from another program (time zones, a series with a moved and a deleted
// occurrence, a daily series in UTC, an all-day event, todos) imported with cedev as a user would,
// then read back through the day listing and the task list.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "support/child_process.h"
#include "support/files.h"
#include "support/temp_dir.h"
#include "tool_paths.h"

namespace {

class ExportedCalendarTest : public ::testing::Test {
protected:
    support::RunResult cedev(std::vector<std::string> args) {
        args.insert(args.begin(), {first_use::cedevPath(), "--device", (dir.path() / "device").string()});
        return support::run(args);
    }

    // The listed items of one day, without the object ids:
    // "start\tend\tallDay\trecurring\texception\tsubject".
    std::vector<std::string> day(const std::string& date) {
        support::RunResult listed = cedev({"day", date});
        EXPECT_EQ(listed.exitCode, 0) << listed.err;
        std::vector<std::string> items;
        std::istringstream lines(listed.out);
        for (std::string line; std::getline(lines, line);)
            if (auto tab = line.find('\t'); tab != std::string::npos)
                items.push_back(line.substr(tab + 1));
        return items;
    }

    support::TempDir dir;
};

// The "rows N" a dump gives under the first window of `windowClass`; -1 when it has none.
int rowsOf(const std::string& dump, const std::string& windowClass) {
    std::size_t at = dump.find(windowClass + " id=");
    if (at == std::string::npos)
        return -1;
    std::size_t rows = dump.find("rows ", at);
    std::size_t nextWindow = dump.find(" id=", dump.find('\n', at));
    if (rows == std::string::npos || rows > nextWindow)
        return -1;
    return std::stoi(dump.substr(rows + 5));
}

TEST_F(ExportedCalendarTest, ImportsIntoTheDeviceZoneWithItsSeriesAndTodos) {
    const std::string file =
        (first_use::sourceDir() / "tests/tools/first_use/exported_calendar.ics").string();
    support::RunResult imported = cedev({"import", "--tz", "Europe/Berlin", file});
    ASSERT_EQ(imported.exitCode, 0) << imported.err;
    EXPECT_NE(imported.out.find("4 appointments, 2 tasks"), std::string::npos) << imported.out;
    EXPECT_EQ(imported.err, "");

    using Items = std::vector<std::string>;
    // 07:00 UTC is 08:00 in Berlin; the all-day event stays on its date.
    EXPECT_EQ(day("2026-12-21"), (Items{"2026-12-21T00:00\t2026-12-22T00:00\t1\t0\t0\tWinter solstice",
                                        "2026-12-21T08:00\t2026-12-21T08:45\t0\t1\t0\tMorning run"}));
    // 10:00 in New York is 16:00 in Berlin; the Tuesday class was moved an hour later.
    EXPECT_EQ(day("2026-12-22"), (Items{"2026-12-22T08:00\t2026-12-22T08:45\t0\t1\t0\tMorning run",
                                        "2026-12-22T16:00\t2026-12-22T17:00\t0\t0\t0\tQuarterly review",
                                        "2026-12-22T19:30\t2026-12-22T20:30\t0\t1\t1\tYoga (late class)"}));
    // Deleted occurrences: the run on the 23rd and the class on the 15th.
    EXPECT_EQ(day("2026-12-23"), Items{});
    EXPECT_EQ(day("2026-12-15"), Items{});
    EXPECT_EQ(day("2026-12-29"), Items{"2026-12-29T18:30\t2026-12-29T19:30\t0\t1\t0\tYoga"});
    // COUNT=5 with one deleted: the last run is on the 25th.
    EXPECT_EQ(day("2026-12-26"), Items{});

    support::RunResult tasks = cedev({"tasks"});
    ASSERT_EQ(tasks.exitCode, 0) << tasks.err;
    EXPECT_NE(tasks.out.find("-\t2026-12-23\thigh\t0\t0\t\tBook train tickets"), std::string::npos)
        << tasks.out;
    EXPECT_NE(tasks.out.find("2026-12-10\t2026-12-18\tnormal\t1\t0\t\tSend cards"), std::string::npos)
        << tasks.out;
}

TEST_F(ExportedCalendarTest, ImportingTheSameExportAgainReplacesInsteadOfDoubling) {
    const std::string file =
        (first_use::sourceDir() / "tests/tools/first_use/exported_calendar.ics").string();
    ASSERT_EQ(cedev({"import", "--tz", "Europe/Berlin", file}).exitCode, 0);
    support::RunResult again = cedev({"import", "--tz", "Europe/Berlin", file});
    ASSERT_EQ(again.exitCode, 0) << again.err;
    EXPECT_EQ(day("2026-12-22").size(), 3u);
    EXPECT_EQ(day("2026-12-29").size(), 1u);
}

TEST_F(ExportedCalendarTest, ShowsInTheAgendaAndTheMonth) {
    const std::string file =
        (first_use::sourceDir() / "tests/tools/first_use/exported_calendar.ics").string();
    ASSERT_EQ(cedev({"import", "--tz", "Europe/Berlin", file}).exitCode, 0);
    const std::filesystem::path agenda = dir.path() / "agenda.txt", solstice = dir.path() / "solstice.txt",
                                month = dir.path() / "month.txt", script = dir.path() / "script";
    // The menu bar's view buttons; Left in the agenda's list steps back a day.
    std::ofstream(script) << "tap 82 307\ndump " << agenda.string() << "\nkey Left\ndump "
                          << solstice.string() << "\ntap 130 307\ndump " << month.string() << '\n';
    support::RunResult shown =
        support::run({first_use::daywardenPath(), "--device", (dir.path() / "device").string(), "--headless",
                      "--clock", "2026-12-22T09:00", "--script", script.string()});
    ASSERT_EQ(shown.exitCode, 0) << shown.err;

    // The 22nd: the run, the review and the moved class; the open todo (the completed one is hidden).
    const std::string agendaDump = support::readFile(agenda);
    EXPECT_EQ(rowsOf(agendaDump, "DWAPPOINTMENTLIST"), 3) << agendaDump;
    EXPECT_EQ(rowsOf(agendaDump, "DWALLDAYLIST"), 0) << agendaDump;
    EXPECT_EQ(rowsOf(agendaDump, "DWTASKPANE"), 1) << agendaDump;
    // The 21st: the solstice in the all-day line, the run.
    const std::string solsticeDump = support::readFile(solstice);
    EXPECT_EQ(rowsOf(solsticeDump, "DWALLDAYLIST"), 1) << solsticeDump;
    EXPECT_EQ(rowsOf(solsticeDump, "DWAPPOINTMENTLIST"), 1) << solsticeDump;
    // The month on the 21st, the day the agenda was left on.
    const std::string monthDump = support::readFile(month);
    EXPECT_EQ(rowsOf(monthDump, "DWDAYLIST"), 2) << monthDump;
}

} // namespace
