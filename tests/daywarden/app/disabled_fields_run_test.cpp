// The appointment editor's boxes that switch fields on and off: the fields show it at once. Tapping
// "All day" greys the two times, unticking the reminder greys its minutes, and ticking them again
// brings the fields back as they were.
#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <string>

#include "support/program/program_script.h"
#include "support/program/screen_pixels.h"

namespace {

using DisabledFieldsRun = support::ProgramScriptTest;

// Inside the fields' frames, on the 240 x 320 screen.
constexpr RECT kStartTime{164, 76, 235, 92};
constexpr RECT kEndTime{164, 97, 235, 113};
constexpr RECT kReminderMinutes{92, 161, 130, 176};

TEST_F(DisabledFieldsRun, AllDayAndTheReminderBoxGreyTheirFieldsAtOnceAndBringThemBack) {
    auto result = runScript({"tap 16 307", "tap 50 245", // New, Appointment...
                             "shot open.png", "tap 76 126", /* All day */ "shot all-day.png", "tap 78 168",
                             /* the reminder's box */ "shot no-reminder.png", "tap 76 126", "tap 78 168",
                             "shot again.png", "tap 22 307" /* Cancel */});
    ASSERT_EQ(result.exitCode, 0) << result.err;

    struct Step {
        const char* what;
        const char* shot;
        RECT field;
        bool greyed;
    };
    const Step steps[] = {
        {"the start time under All day", "all-day.png", kStartTime, true},
        {"the end time under All day", "all-day.png", kEndTime, true},
        {"the minutes with the reminder on", "all-day.png", kReminderMinutes, false},
        {"the minutes without a reminder", "no-reminder.png", kReminderMinutes, true},
        {"the start time once All day is off", "again.png", kStartTime, false},
        {"the end time once All day is off", "again.png", kEndTime, false},
        {"the minutes with the reminder on again", "again.png", kReminderMinutes, false},
    };
    for (const Step& step : steps) {
        const bool same = support::sameArea(file("open.png"), file(step.shot), step.field);
        EXPECT_EQ(same, !step.greyed) << step.what << "; see " << file(step.shot);
        if (step.greyed) {
            const std::set<std::uint32_t> colours = support::coloursIn(file(step.shot), step.field);
            EXPECT_EQ(colours.count(0xFFFFFFu), 0u) << step.what << ": no white field left";
            EXPECT_EQ(colours.count(0x000000u), 0u) << step.what << ": no black text left";
        }
    }
}

} // namespace
