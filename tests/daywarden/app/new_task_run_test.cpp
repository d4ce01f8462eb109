// New > Task in the running program: what the editor is left with decides whether a task exists.
#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "support/program/program_script.h"

namespace {

using NewTaskRun = support::ProgramScriptTest;

TEST_F(NewTaskRun, ACancelledOrEmptyNewTaskLeavesNothingAndATypedOneStays) {
    struct Case {
        const char* what;
        std::vector<std::string> inEditor;
        std::string tasks; // what `cedev tasks` lists afterwards, by subject
    };
    const Case cases[] = {
        {"Cancel", {"tap 22 307"}, ""},
        {"ok with no subject", {"tap 224 13"}, ""},
        // Last: the cases before it expect an empty store.
        {"a subject and ok", {"type Buy stamps", "tap 224 13"}, "Buy stamps"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> script{"tap 82 307",  // Agenda
                                        "tap 16 307",  // New
                                        "tap 40 265"}; // Task...
        script.insert(script.end(), c.inEditor.begin(), c.inEditor.end());
        script.push_back("dump after.txt");
        auto result = runScript(script);
        ASSERT_EQ(result.exitCode, 0) << c.what << "\n" << result.err;
        std::string tasks = cedev({"tasks"});
        if (c.tasks.empty()) {
            EXPECT_EQ(tasks, "") << c.what;
            EXPECT_NE(read("after.txt")
                          .find("DWTASKPANE id=0 text=\"\" rect=(0,213)-(240,294) visible\n    rows 0"),
                      std::string::npos)
                << c.what << ": the task pane stays empty\n"
                << read("after.txt");
        } else {
            EXPECT_NE(tasks.find(c.tasks), std::string::npos) << c.what << "\n" << tasks;
            EXPECT_EQ(std::count(tasks.begin(), tasks.end(), '\n'), 1) << c.what << ": one task\n" << tasks;
        }
    }
}

} // namespace
