// Texts too long for their place in the running program: each ends with "..." where it is cut, in
// the agenda's lists, the week's lines and the month's day list, and nothing is drawn over them.
#include <gtest/gtest.h>

#include <string>

#include "support/program/program_script.h"
#include "support/program/screen_pixels.h"

namespace {

using CutTextRun = support::ProgramScriptTest;

TEST_F(CutTextRun, ALongSubjectEndsWithThreeDotsInEveryView) {
    cedev({"add", "appointment", "Call with Tokyo office about the quarterly numbers", "--start",
           "2026-12-22T10:00", "--notes", "figures"});
    for (const char* hour : {"11", "12", "13"}) {
        cedev({"add", "appointment", std::string("Planning meeting for the next release at ") + hour,
               "--start", std::string("2026-12-22T") + hour + ":00"});
    }
    cedev({"add", "task", "Write the long report about everything that happened this year", "--notes", "y"});
    auto result = runScript(
        {"tap 82 307", "shot agenda.png", "tap 130 307", "shot month.png", "tap 106 307", "shot week.png"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    struct Line {
        const char* what;
        const char* shot;
        RECT rect;
    };
    const Line lines[] = {
        {"agenda: the first subject", "agenda.png", {20, 64, 238, 80}},
        {"agenda: the second subject", "agenda.png", {20, 96, 238, 112}},
        {"task pane: before its note icon", "agenda.png", {36, 213, 210, 229}},
        {"month: before the note icon", "month.png", {20, 160, 210, 176}},
        {"month: the second row", "month.png", {20, 176, 238, 192}},
        {"week: the first line", "week.png", {100, 116, 238, 127}},
        {"week: the last line, before its scroll arrow", "week.png", {100, 138, 226, 149}},
    };
    for (const Line& line : lines)
        EXPECT_TRUE(support::endsWithDots(file(line.shot), line.rect))
            << line.what << "; see " << file(line.shot);
}

} // namespace
