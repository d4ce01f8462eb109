// The navigation bar's title in the running program names the program's window, not a pop-up
// shown over it.
#include <gtest/gtest.h>

#include <string>

#include "support/program/program_script.h"
#include "support/program/screen_pixels.h"

namespace {

using TitleBarRun = support::ProgramScriptTest;

// The title, between the start button and the clock.
constexpr RECT Title{0, 0, 150, 26};

TEST_F(TitleBarRun, TheTaskTipTakesTheKeysButTheTitleStaysDaywarden) {
    cedev({"add", "task", "Report", "--priority", "high", "--due", "2026-12-22"});
    auto result = runScript({"tap 82 307", "shot before.png",
                             "tap 25 221", // the task's priority icon
                             "dump tip.txt", "shot tip.png", "tap 120 120", "shot after.png"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    std::string tip = read("tip.txt");
    tip = tip.substr(0, tip.find("DAYWARDEN"));
    ASSERT_NE(tip.find("Due Date: 12/22/2026"), std::string::npos) << "the tip is shown\n" << read("tip.txt");
    EXPECT_NE(tip.find("visible focused"), std::string::npos) << "the tip has the keys\n" << tip;
    EXPECT_TRUE(support::sameArea(file("before.png"), file("tip.png"), Title))
        << "the title still reads \"Daywarden\"; see " << file("tip.png");
    EXPECT_TRUE(support::sameArea(file("before.png"), file("after.png"), Title)) << file("after.png");
}

} // namespace
