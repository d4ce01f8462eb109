// The daywarden executable as a person meets it: started headless on a temporary device with a
// frozen clock, driven by a script of taps and keys, and judged by the screen's dump and by what it
// left in the registry.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "core/app_settings.h"
#include "res/resource.h"
#include "support/child_process.h"
#include "support/files.h"
#include "support/program/program_script.h"
#include "windows.h"

namespace {

namespace fs = std::filesystem;

// Where the menu bar's buttons and the menus' items are on the 240 x 320 screen.
constexpr const char* TapNew = "tap 16 307";
constexpr const char* TapTools = "tap 50 307";
constexpr const char* TapMonth = "tap 130 307";
// The tap finds this item only while the Tools menu is open, so a script sends TapTools first.
constexpr const char* TapArrangeTaskBy = "tap 100 238";

// Serves two ways of running the program. runScript plays a script and returns once the program
// has ended; tests that must act on the living program start it with command({}) as a child
// process, find its frame through waitForFrame and close it themselves.
class ProgramRun : public support::ProgramScriptTest {
protected:
    // The frame of a program started without a script, once it is there.
    static HWND waitForFrame() {
        // Looks up to 500 times, 20 ms apart, so about ten seconds in all. A frame that never
        // comes gives nullptr, which callers must assert on before they post messages to it.
        HWND frame = nullptr;
        for (int i = 0; i < 500 && frame == nullptr; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            // Both the class and the title must match.
            frame = FindWindowW(u"DAYWARDEN", u"Daywarden");
        }
        return frame;
    }
};

TEST_F(ProgramRun, TheFirstStartShowsTheWeekViewOnTodayUnderTheShellMenuBar) {
    auto result = runScript({"dump first.txt"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::string dump = read("first.txt");
    // The rectangle leaves 26 rows above for the navigation bar and 320 - 294 = 26 rows below for
    // the menu bar.
    EXPECT_NE(dump.find("DAYWARDEN id=0 text=\"Daywarden\" rect=(0,26)-(240,294) visible"), std::string::npos)
        << "the frame over the work area less the menu bar\n"
        << dump;
    EXPECT_NE(dump.find("DWWEEKCAL"), std::string::npos) << "the week view, View 2\n" << dump;
    EXPECT_EQ(dump.find("DWAGENDA"), std::string::npos) << dump;
    EXPECT_NE(dump.find("selected 2026-12-22"), std::string::npos) << "today is the selected date\n" << dump;
    // Narrowing the dump to the menu bar keeps a match in some other window from passing for a
    // button.
    std::string bar = support::dumpSection(dump, "menu_worker");
    EXPECT_NE(bar.find("button 41001 image=1 checked"), std::string::npos) << "the week button\n" << bar;
    // These strings stop after the image, so they check that the buttons are there and which
    // picture they carry, not their state.
    for (const char* button : {"\"New\" dropdown", "\"Tools\" dropdown", "button 41000 image=0",
                               "button 41002 image=2", "button 40016 image=3"}) {
        EXPECT_NE(bar.find(button), std::string::npos) << button << "\n" << bar;
    }
}

TEST_F(ProgramRun, TheMenusOpenWithTheirItems) {
    // Escape closes the first menu before the next tap goes to the menu bar.
    auto result = runScript({TapNew, "dump new.txt", "key Escape", TapTools, "dump tools.txt", "key Escape"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    struct Menu {
        const char* dump;
        std::vector<std::string> items;
    };
    // The items are pieces of the dump's lines in menu order. "Arrange Task By" carries the
    // closing quote of its text, so "submenu" has to follow the item directly.
    const Menu menus[] = {
        {"new.txt", {"Appointment...", "Task...", "Contact..."}},
        {"tools.txt",
         {"Fast Task Entry...", "View Contacts", "separator", "Appointment Filter...", "Task Filter...",
          "Arrange Task By\" submenu", "Options...", "separator", "About..."}},
    };
    for (const Menu& menu : menus) {
        // #32768 is the system's window class for menus.
        std::string popup = support::dumpSection(read(menu.dump), "#32768");
        ASSERT_FALSE(popup.empty()) << menu.dump << " shows no menu";
        // Separators count as items, so the Tools menu has to report 9.
        EXPECT_NE(popup.find("menu items=" + std::to_string(menu.items.size())), std::string::npos) << popup;
        // Each search begins where the last match ended. That enforces the order and makes the
        // second "separator" a different one from the first. After a miss the position stays, so
        // the remaining items are still looked for and reported.
        std::size_t at = 0;
        for (const std::string& item : menu.items) {
            std::size_t found = popup.find(item, at);
            EXPECT_NE(found, std::string::npos) << item << " (in order) in\n" << popup;
            at = found == std::string::npos ? at : found + item.size();
        }
    }
}

TEST_F(ProgramRun, ArrangingTasksByDueDateStoresItAndTheNextToolsMenuShowsItChecked) {
    // One run covers the whole round: open the submenu, choose Due Date, see the menus gone, then
    // open both again to see where the mark is. The two Escapes at the end are for the submenu and
    // the menu it hangs from.
    auto result = runScript({TapTools, "dump before.txt", TapArrangeTaskBy, "dump arrange.txt",
                             "tap 38 295", // Due Date
                             "dump after.txt", TapTools, TapArrangeTaskBy, "dump again.txt", "key Escape",
                             "key Escape"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::string first = support::dumpSection(read("arrange.txt"), "#32768");
    EXPECT_NE(first.find("\"Subject\" radio"), std::string::npos) << "the default, TSort 1\n" << first;
    EXPECT_EQ(support::dumpSection(read("after.txt"), "#32768"), "") << "choosing closes the menus";
    std::string again = support::dumpSection(read("again.txt"), "#32768");
    EXPECT_NE(again.find("\"Due Date\" radio"), std::string::npos) << again;
    // The mark has to move, not just be added: the former choice must have lost it.
    EXPECT_EQ(again.find("\"Subject\" radio"), std::string::npos) << again;
    // The program has ended by now, so this is the value it left behind: 3 for Due Date, where
    // Subject was 1.
    EXPECT_EQ(stored().TSort, 3);
}

TEST_F(ProgramRun, CtrlQQuitsAndTheSettingsAreSaved) {
    // Here the key ends the program, unlike the scripts that simply run out of steps.
    auto result = runScript({TapMonth, "dump month.txt", "key Ctrl+Q"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    EXPECT_NE(read("month.txt").find("button 41002 image=2 checked"), std::string::npos);
    // View 3 goes with button 41002, as View 2 goes with the week button 41001.
    EXPECT_EQ(stored().View, 3u) << "the view shown last is saved";

    // The next start shows it again.
    auto next = runScript({"dump next.txt"});
    // Both runs share the test's device, so the second start reads what the first one saved.
    EXPECT_EQ(next.exitCode, 0) << next.err;
    EXPECT_NE(read("next.txt").find("button 41002 image=2 checked"), std::string::npos);
}

TEST_F(ProgramRun, AScriptThatEndsWithADialogOpenStillEndsTheProgramAndSavesTheSettings) {
    // Fast Task Entry does not close on WM_CLOSE by itself; closing the frame that owns it does.
    auto result = runScript({TapMonth, "tap 154 307", "dump entry.txt"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    // Proves that the dialog really was open when the script ran out.
    EXPECT_NE(read("entry.txt").find("Dialog"), std::string::npos);
    // Closing with a dialog open must go through the same saving as an ordinary end: the month
    // view chosen at the start of the script is stored.
    EXPECT_EQ(stored().View, 3u);
}

TEST_F(ProgramRun, AViewOfZeroShowsTheOutOfMemoryBoxAndEndsTheProgram) {
    // Loading before saving keeps the other settings as they are, so View is the one value that
    // differs at the next start.
    AppSettings settings;
    settings.load();
    settings.View = 0;
    settings.save();
    // The box waits for an answer; Return gives it, and the program then ends with status 1.
    auto result = runScript({"dump box.txt", "key Return"});
    EXPECT_EQ(result.exitCode, 1) << "the frame did not come to be\n" << result.err;
    std::string dump = read("box.txt");
    EXPECT_NE(dump.find("Out of Memory"), std::string::npos) << dump;
    EXPECT_NE(dump.find("There is not enough memory"), std::string::npos) << dump;
}

TEST_F(ProgramRun, ASecondInstanceHandsOverToTheFirstAndExitsWithZero) {
    // Started without a script, this instance keeps running until the signal below ends it.
    support::ChildProcess first(command({}));
    ASSERT_TRUE(first.started());
    // The frame has to be there before another instance starts, because its handle is what the
    // later lookups are compared with.
    HWND running = waitForFrame();
    ASSERT_NE(running, nullptr) << "the first instance's frame";

    // The handover is tried without arguments and with a calendar file to open; both have to end
    // the second instance with 0.
    for (const std::vector<std::string>& args : {std::vector<std::string>{}, {"\\My Documents\\a.ics"}}) {
        auto second = support::run(command(args));
        EXPECT_EQ(second.exitCode, 0) << second.err;
        // The same handle shows that the frame was neither closed nor replaced by one of the
        // second instance's.
        EXPECT_EQ(FindWindowW(u"DAYWARDEN", u"Daywarden"), running) << "the first instance runs on";
    }

    ::kill(first.pid(), SIGTERM); // the host closes the frame through its own close path
    // The exit status is 0 only if the signal led to an orderly end; a process killed by it would
    // not report that.
    auto end = first.wait();
    EXPECT_EQ(end.exitCode, 0) << end.err;
}

TEST_F(ProgramRun, HelpShowsTheUserGuideThatTheStartInstalledInTheWindowsFolder) {
    // The host's browser is a script that notes what it was asked to show.
    fs::path browser = file("browser.sh");
    // The script writes its first argument, the address it is given, to opened.txt, where the test
    // can read it.
    std::ofstream(browser) << "#!/bin/sh\necho \"$1\" > " << file("opened.txt").string() << "\n";
    // Without the execute permission the host could not run the script as a program.
    fs::permissions(browser, fs::perms::owner_all);
    // A guide left by an older version is replaced.
    fs::path installed = device.path() / "fs" / "Windows" / "Daywarden.htm";
    // Written before the program starts, because the guide is installed during the start.
    std::ofstream(installed) << "<html>an older guide</html>";
    support::ChildProcess program(command({}), {{"DAYWARDEN_BROWSER", browser.string()}});
    ASSERT_TRUE(program.started());
    HWND frame = waitForFrame();
    ASSERT_NE(frame, nullptr);

    // Compared as soon as the frame is found, so the guide must be in place before the frame
    // appears.
    EXPECT_EQ(support::readFile(installed),
              support::readFile(fs::path(DW_SOURCE_DIR) / "daywarden" / "res" / "Daywarden.htm"))
        << "the guide the program carries";
    // Posting returns at once, without waiting for the help to be shown, hence the loop that
    // follows.
    EXPECT_TRUE(PostMessageW(frame, WM_HELP, 0, 0));
    // Waits for text and not just for the file, because the shell creates opened.txt empty before
    // echo writes into it.
    for (int i = 0; i < 500 && read("opened.txt").empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::string opened = read("opened.txt");
    EXPECT_EQ(opened.rfind("file://", 0), 0u) << opened;
    // The address has to name the installed copy and carry the anchor of the contents section.
    EXPECT_NE(opened.find("/Windows/Daywarden.htm#Main_Contents"), std::string::npos) << opened;

    EXPECT_TRUE(PostMessageW(frame, WM_CLOSE, 0, 0));
    auto end = program.wait();
    EXPECT_EQ(end.exitCode, 0) << end.err;
}

TEST_F(ProgramRun, HelpWithNoBrowserSaysSoAndNamesWhatToInstall) {
    // The user's browser fails and there is no xdg-open on the path.
    fs::create_directories(file("empty-path"));
    // /bin/false exits with a failure whatever it is given, and it is named by its full path, so
    // the emptied PATH hides xdg-open without hiding this browser.
    support::ChildProcess program(
        command({}), {{"DAYWARDEN_BROWSER", "/bin/false"}, {"PATH", file("empty-path").string()}});
    ASSERT_TRUE(program.started());
    HWND frame = waitForFrame();
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(PostMessageW(frame, WM_HELP, 0, 0));
    // The message box is a top-level window of class Dialog, found by its title while the program
    // is still running.
    HWND box = nullptr;
    for (int i = 0; i < 500 && box == nullptr; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        box = FindWindowW(u"Dialog", u"Help");
    }
    EXPECT_NE(box, nullptr) << "a message box says the help cannot be shown";

    // The box is still open here; closing the frame has to take it down too, or the wait below
    // would not come back.
    EXPECT_TRUE(PostMessageW(frame, WM_CLOSE, 0, 0));
    auto end = program.wait();
    EXPECT_EQ(end.exitCode, 0) << "the box closes with the program\n" << end.err;
    // Standard error is complete only after the program has ended, so the text is checked last.
    EXPECT_NE(end.err.find("no web browser opened it"), std::string::npos) << end.err;
    EXPECT_NE(end.err.find("Install xdg-utils"), std::string::npos) << end.err;
}

TEST_F(ProgramRun, TheAboutBoxShowsTheVersionThatTheCommandLinePrints) {
    auto printed = support::run({program(), "--version"});
    ASSERT_EQ(printed.exitCode, 0) << printed.err;
    // Guards the cut below, which relies on these ten characters being there.
    ASSERT_EQ(printed.out.rfind("daywarden ", 0), 0u) << printed.out;
    // For "daywarden 1.2" and a line break at index 13, this takes 13 - 10 = 3 characters from
    // index 10: "1.2".
    std::string version = printed.out.substr(10, printed.out.find('\n') - 10);
    auto result = runScript({TapTools, "tap 100 283", // About...
                             "dump about.txt", "tap 224 13"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // The closing quote is part of the search, so a longer version that merely starts the same way
    // does not match.
    EXPECT_NE(read("about.txt").find("STATIC id=1026 text=\"Version " + version + "\""), std::string::npos)
        << version << "\n"
        << read("about.txt");
}

TEST_F(ProgramRun, TheDateBarsCalendarHangsOverTheViewItOpensFrom) {
    auto result = runScript({"tap 82 307", // Agenda
                             "tap 30 37",  // its title
                             "dump agenda.txt", "key Escape"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::string dump = read("agenda.txt");
    std::size_t calendar = dump.find("DWDROPDOWNCALENDAR");
    ASSERT_NE(calendar, std::string::npos) << dump;
    // Takes the calendar's own line, from its class name to the line break, so that the state
    // checked next is that of this window.
    std::string line = dump.substr(calendar, dump.find('\n', calendar) - calendar);
    EXPECT_TRUE(line.ends_with("visible focused")) << line;
    std::size_t list = dump.find("DWAPPOINTMENTLIST");
    // If the list were missing, find would give npos, the largest value, and the comparison below
    // would pass for nothing.
    ASSERT_NE(list, std::string::npos) << dump;
    EXPECT_LT(calendar, list) << "the dump lists the topmost sibling first\n" << dump;
}

TEST_F(ProgramRun, ViewContactsStartsTheContactsProgramWhichEndsWithTheProgram) {
    support::ChildProcess program(command({}));
    ASSERT_TRUE(program.started());
    HWND frame = waitForFrame();
    ASSERT_NE(frame, nullptr);
    // Posts the menu item's command directly, since without a script there are no taps.
    EXPECT_TRUE(PostMessageW(frame, WM_COMMAND, ID_VIEW_CONTACTS, 0));
    // The window belongs to a program that has yet to start, so it gets the same ten seconds as
    // the frame.
    HWND contacts = nullptr;
    for (int i = 0; i < 500 && contacts == nullptr; ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        contacts = FindWindowW(u"DaywardenContacts", u"Contacts");
    }
    EXPECT_NE(contacts, nullptr) << "addrbook.exe runs";

    EXPECT_TRUE(PostMessageW(frame, WM_CLOSE, 0, 0));
    auto end = program.wait();
    EXPECT_EQ(end.exitCode, 0) << "the contacts program closed with the program\n" << end.err;
}

TEST_F(ProgramRun, NewAppointmentKeepsTheKeysInItsEditorWhileTheViewReloads) {
    // The new appointment is stored before its editor opens; the view reloading on that change
    // must not take the typing away from the editor.
    auto result = runScript({TapNew, "tap 40 245",               // Appointment...
                             "type Dentist visit", "tap 228 12", // OK
                             "dump after.txt"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    EXPECT_EQ(support::dumpSection(read("after.txt"), "Dialog"), "") << "the editor closed";
    // The cedev tool reads the day from the device after the program has ended, so this checks
    // what was stored and not what was on the screen.
    auto day = support::run({std::string(DW_BINARY_DIR) + "/tools/cedev", "day", "2026-12-22"},
                            device.environment());
    ASSERT_EQ(day.exitCode, 0) << day.err;
    // The start and end times stand side by side with a tab between them: the appointment lasts
    // one hour.
    EXPECT_NE(day.out.find("2026-12-22T10:00\t2026-12-22T11:00"), std::string::npos)
        << "at the next whole hour\n"
        << day.out;
    // The whole title has to be there; a focus change in the middle of the typing would have cut
    // it short.
    EXPECT_NE(day.out.find("Dentist visit"), std::string::npos) << day.out;
}

// A store the device had, deleted: the program says so once, in a message box naming the file,
// instead of showing an empty calendar as if nothing had happened.
TEST_F(ProgramRun, ALostStoreIsShownOnceInAMessageBoxNamingTheFile) {
    const std::string cedev = std::string(DW_BINARY_DIR) + "/tools/cedev";
    // The demo data gives the device a store, so that its absence later counts as a loss and not
    // as a new device.
    ASSERT_EQ(support::run({cedev, "demo"}, device.environment()).exitCode, 0);
    const fs::path store = device.path() / "store.db";
    // SQLite can keep recent changes in the -wal and -shm files beside the database, so they go
    // too. Removing a file that is not there is no error.
    for (const char* suffix : {"", "-wal", "-shm"})
        fs::remove(store.string() + suffix);

    // The script goes on to the agenda and a new appointment, which gives the program further
    // occasions to meet the lost store and repeat itself.
    auto result = runScript({"tap 82 307", "tap 16 307", "tap 40 245", "dump lost.txt"});
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string dump = read("lost.txt");
    const std::string box = support::dumpSection(dump, "Dialog id=0 text=\"Storage\"");
    EXPECT_NE(box.find(store.string() + ": the device's object store is missing"), std::string::npos) << dump;
    std::size_t boxes = 0;
    // Steps one character past each match, so every box in the dump is counted once.
    for (std::size_t at = dump.find("message box \"Storage\""); at != std::string::npos;
         at = dump.find("message box \"Storage\"", at + 1))
        ++boxes;
    EXPECT_EQ(boxes, 1u) << dump;
    // Every view's query meets the lost store; standard error too says it once.
    std::size_t told = 0;
    for (std::size_t at = result.err.find("object store is missing"); at != std::string::npos;
         at = result.err.find("object store is missing", at + 1))
        ++told;
    EXPECT_EQ(told, 1u) << result.err;
    // SQLite creates a missing database by default when it opens one, which would hide the loss
    // from the next start.
    EXPECT_FALSE(fs::exists(store)) << "no new store is made in its place";
}

// Settings that another program's lock keeps out of the registry: the program ends with status 1.
TEST_F(ProgramRun, SettingsThatCannotBeSavedEndTheProgramWithOne) {
    const std::string cedev = std::string(DW_BINARY_DIR) + "/tools/cedev";
    // Has to come before the lock, which would keep this write out as well.
    ASSERT_EQ(support::run({cedev, "reg", "set", "HKCU\\Software\\Daywarden", "View", "dword", "2"},
                           device.environment())
                  .exitCode,
              0);
    sqlite3* lock = nullptr;
    ASSERT_EQ(sqlite3_open((device.path() / "registry.db").c_str(), &lock), SQLITE_OK);
    // BEGIN IMMEDIATE takes the write lock at once, where a plain BEGIN would wait for the first
    // statement. Other connections can still read, so the program can load its settings but not
    // store them.
    ASSERT_EQ(sqlite3_exec(lock, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    auto result = runScript({"dump locked.txt"});
    // Released only after runScript has returned, so the lock covers the save at the program's
    // end.
    sqlite3_exec(lock, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(lock);
    EXPECT_EQ(result.exitCode, 1) << result.err;
    // Shows that the frame came up, so the status 1 is not that of a failed start.
    EXPECT_NE(read("locked.txt").find("DAYWARDEN"), std::string::npos) << "the program ran";
}

} // namespace
