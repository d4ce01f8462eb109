// Fast Task Entry in the running program: a priority chosen from the drop-down is for the task
// being typed, so the typing goes on in the text field.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "support/program/program_script.h"

namespace {

using FastTaskEntryRun = support::ProgramScriptTest;

TEST_F(FastTaskEntryRun, AfterChoosingAPriorityTheTypingGoesToTheTextField) {
    auto result = runScript({"tap 154 307", // Fast Task Entry
                             "tap 97 63",   // the priority drop-down
                             "dump open.txt",
                             "tap 97 82",                                              // High
                             "dump chosen.txt", "type Call the plumber", "tap 224 40", // +
                             "tap 224 13"});                                           // OK
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_NE(read("open.txt").find("ComboLBox"), std::string::npos) << "the list opened\n"
                                                                     << read("open.txt");
    std::string chosen = read("chosen.txt");
    EXPECT_NE(chosen.find("selection \"High\""), std::string::npos) << chosen;
    EXPECT_NE(chosen.find("EDIT id=1020 text=\"\" rect=(36,30)-(210,50) visible focused"), std::string::npos)
        << chosen;
    std::string tasks = cedev({"tasks"});
    EXPECT_NE(tasks.find("\t-\t-\thigh\t0\t0\t\tCall the plumber\n"), std::string::npos) << tasks;
    EXPECT_EQ(std::count(tasks.begin(), tasks.end(), '\n'), 1) << "one task\n" << tasks;
}

} // namespace
