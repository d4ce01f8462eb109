// The menu bar is part of the program's window: while a modal box disables that window, tapping
// the bar's view buttons does nothing, and the box keeps the keys.
#include <gtest/gtest.h>

#include <string>

#include "support/program/program_script.h"

namespace {

using MenuBarUnderBoxRun = support::ProgramScriptTest;

TEST_F(MenuBarUnderBoxRun, AViewButtonTappedUnderTheDeleteBoxDoesNothing) {
    cedev({"add", "appointment", "Review", "--start", "2026-12-22T10:00"});
    auto result = runScript({"tap 82 307",                  // the agenda
                             "hold 100 72", "tap 150 127",  // the appointment's "Delete"
                             "dump box.txt", "tap 130 307", // the month view's button
                             "dump after.txt", "tap 148 202", /* "No" */ "dump closed.txt"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_NE(read("box.txt").find("message box"), std::string::npos) << read("box.txt");
    const std::string after = read("after.txt");
    const std::string box = support::dumpSection(after, "Dialog");
    EXPECT_NE(box.find("visible focused"), std::string::npos) << "the box keeps the keys\n" << after;
    const std::string bar = support::dumpSection(after, "menu_worker");
    EXPECT_NE(bar.find("button 41000 image=0 checked"), std::string::npos) << "still the agenda\n" << after;
    EXPECT_EQ(bar.find("button 41002 image=2 checked"), std::string::npos) << after;
    EXPECT_NE(after.find("DWAPPOINTMENTLIST"), std::string::npos) << after;
    EXPECT_EQ(support::dumpSection(read("closed.txt"), "Dialog"), "") << "No closes the box";
}

} // namespace
