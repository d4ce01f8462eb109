// daywarden --open FILE as a file manager starts it: the file imported, its first day shown in the
// Daywarden already running on the device (the new process then ends) or in a new one, and what
// could not be imported shown in a message box on the device's screen.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "support/child_process.h"
#include "support/program/program_script.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

// Two appointments and a task due before both: the earliest appointment's day is the one shown.
constexpr const char* Party = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//test//EN\r\n"
                              "BEGIN:VTODO\r\nUID:t1\r\nSUMMARY:Buy balloons\r\nDUE;VALUE=DATE:20270201\r\n"
                              "END:VTODO\r\n"
                              "BEGIN:VEVENT\r\nUID:a2\r\nSUMMARY:Clean up\r\nDTSTART:20270309T100000\r\n"
                              "DTEND:20270309T110000\r\nEND:VEVENT\r\n"
                              "BEGIN:VEVENT\r\nUID:a1\r\nSUMMARY:Party\r\nDTSTART:20270305T190000\r\n"
                              "DTEND:20270305T230000\r\nEND:VEVENT\r\n"
                              "BEGIN:VEVENT\r\nUID:bad\r\nSUMMARY:No start\r\nEND:VEVENT\r\n"
                              "END:VCALENDAR\r\n";

// Where the agenda button and the date bar's title are on the 240 x 320 screen.
constexpr const char* TapAgenda = "tap 82 307";
constexpr const char* TapDateBar = "tap 30 37";

class OpenFileRun : public support::ProgramScriptTest {
protected:
    fs::path write(const std::string& name, const std::string& text) const {
        fs::path path = file(name);
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }
    // A script whose dumps go to the test's folder, as runScript writes them.
    fs::path script(const std::vector<std::string>& lines) const {
        fs::path path = file("script.txt");
        std::ofstream out(path);
        for (const std::string& line : lines) {
            out << (line.rfind("dump ", 0) == 0 ? "idle\ndump " + file(line.substr(5)).string() : line)
                << "\n";
        }
        return path;
    }
    std::string exported() { return cedev({"export"}); }
};

TEST_F(OpenFileRun, ASecondOpenMovesTheRunningOneToTheFilesDayAndShowsItsProblems) {
    // The running one shows the agenda, waits for the box that only the hand-off brings, then
    // looks: the date bar's calendar shows the day the agenda is on.
    support::ChildProcess running(command(
        {"--script", script({TapAgenda, "dump before.txt", "window Dialog Daywarden", "dump after.txt",
                             "key Return", "dump closed.txt", TapDateBar, "dump day.txt", "key Escape"})
                         .string()}));
    ASSERT_TRUE(running.started());
    // The hand-off waits until the running one has dumped the agenda. A box that came before the
    // tap would have the menu bar, which stays live under a modal box, switch the view beneath it;
    // the agenda then takes the focus, and the Return meant for the box goes to its list.
    const fs::path before = file("before.txt");
    for (int i = 0; i < 3000 && !fs::exists(before); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(fs::exists(before)) << "the running one's agenda";
    ASSERT_NE(FindWindowW(u"DAYWARDEN", u"Daywarden"), nullptr) << "the running one's frame";

    fs::path party = write("Fête du 5 mars.ics", Party);
    support::RunResult second = support::run(command({"--open", party.string()}));
    EXPECT_EQ(second.exitCode, 0) << second.err;
    EXPECT_NE(second.err.find(party.string() + ":21: VEVENT"), std::string::npos) << second.err;

    support::RunResult end = running.wait();
    ASSERT_EQ(end.exitCode, 0) << end.err;
    EXPECT_NE(read("before.txt").find("DWAGENDA"), std::string::npos) << read("before.txt");
    std::string day = read("day.txt");
    EXPECT_NE(day.find("selected 2027-03-05"), std::string::npos) << "the file's first day\n" << day;
    EXPECT_NE(day.find("DWAGENDA"), std::string::npos) << "in the view it had\n" << day;
    std::string after = read("after.txt");
    std::string box = support::dumpSection(after, "Dialog");
    EXPECT_NE(box.find("Fête du 5 mars.ics: 2 appointments, 1 task, 0 contacts imported."), std::string::npos)
        << box;
    EXPECT_NE(box.find("1 problem:"), std::string::npos) << box;
    EXPECT_NE(box.find("Fête du 5 mars.ics:21: VEVENT"), std::string::npos) << "file and line\n" << box;
    EXPECT_EQ(support::dumpSection(read("closed.txt"), "Dialog"), "") << "Return closes the box";
    EXPECT_NE(exported().find("SUMMARY:Party"), std::string::npos);
}

TEST_F(OpenFileRun, AFileWithNothingToImportShowsWhyAndStoresNothing) {
    struct Case {
        const char* name;
        std::string text;
        const char* shown; // in the box
    };
    const Case cases[] = {
        {"notes.ics", "just some notes\n", "not a calendar or address book"},
        {"empty events.ics",
         "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:x\r\nSUMMARY:No start\r\nEND:VEVENT\r\n"
         "END:VCALENDAR\r\n",
         "empty events.ics:3: VEVENT"},
        {"missing.ics", "", "cannot be read"},
    };
    for (const Case& c : cases) {
        fs::path path = c.text.empty() ? file(c.name) : write(c.name, c.text);
        support::RunResult result = support::run(
            command({"--open", path.string(), "--script", script({"dump box.txt", "key Return"}).string()}));
        EXPECT_EQ(result.exitCode, 0) << c.name << result.err;
        std::string dump = read("box.txt");
        std::string box = support::dumpSection(dump, "Dialog");
        EXPECT_NE(box.find("imported from " + std::string(c.name)), std::string::npos) << box;
        EXPECT_NE(box.find(c.shown), std::string::npos) << c.name << "\n" << box;
        EXPECT_NE(result.err.find(c.shown), std::string::npos) << c.name << result.err;
        EXPECT_EQ(exported().find("BEGIN:VEVENT"), std::string::npos) << c.name;
    }
}

} // namespace
