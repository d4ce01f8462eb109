// The reminder service follows the store as other processes change it: cedev, a second process
// of the device, moves an item (importing it again by its UID, as a sync does) or deletes it, and
// the reminder comes at the new time only, or never. The service runs in this test's process on a
// device with a frozen clock; the bubble is read through its automation dump.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <regex>
#include <thread>

#include "controls/common_controls.h"
#include "crt/utf.h"
#include "kernel/clock.h"
#include "notify/reminder_bubble.h"
#include "notify/reminder_service.h"
#include "objstore/window_poster.h"
#include "poom/server.h"
#include "support/child_process.h"
#include "support/temp_device.h"
#include "user/automation_dump.h"
#include "user/message_queue.h"
#include "user/window.h"
#include "windows.h"

namespace {

using Entries = std::vector<std::string>;

std::string event(const std::string& start, const std::string& end) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nBEGIN:VEVENT\r\nUID:review@test\r\nSUMMARY:Review\r\n"
           "DTSTART:20261222T" +
           start + "00\r\nDTEND:20261222T" + end +
           "00\r\nBEGIN:VALARM\r\nACTION:DISPLAY\r\nTRIGGER:-PT15M\r\nEND:VALARM\r\nEND:VEVENT\r\n"
           "END:VCALENDAR\r\n";
}

class ReminderStore : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(device.isOpen());
        controls::registerControlClasses();
        poom::registerServer();
        objstore::setWindowPoster(PostMessageW);
        // The user's desktop, if the tests run on one, gets no notifications from them.
        notify::ServiceOptions options;
        options.desktop = false;
        ASSERT_TRUE(notify::start(options));
    }
    void TearDown() override {
        notify::stop();
        objstore::setWindowPoster(nullptr);
    }

    std::string cedev(const std::vector<std::string>& args) {
        std::vector<std::string> argv{std::string(DW_BINARY_DIR) + "/tools/cedev", "--device",
                                      device.path().string()};
        argv.insert(argv.end(), args.begin(), args.end());
        auto result = support::run(argv);
        EXPECT_EQ(result.exitCode, 0) << result.err;
        return result.out;
    }
    void import(const std::string& ics) {
        std::ofstream(device.path() / "in.ics") << ics;
        cedev({"import", (device.path() / "in.ics").string()});
    }
    void clock(WORD hour, WORD minute) {
        kernel::clock::freeze(support::makeTime(2026, 12, 22, hour, minute));
        ASSERT_TRUE(user::waitUntilAllIdle(10000));
    }

    // The bubble's entries: "subject|time" each.
    static Entries bubble() {
        Entries entries;
        for (HWND w : user::topLevelWindows()) {
            WCHAR name[32] = {};
            GetClassNameW(w, name, 32);
            if (std::u16string_view(name) != notify::ReminderBubble::kClassName || !IsWindowVisible(w))
                continue;
            std::u16string text;
            SendMessageW(w, user::automationDumpMessage(), 0, reinterpret_cast<LPARAM>(&text));
            std::string dump = crt::toUtf8(text);
            std::regex line("reminder \"([^\"]*)\" time=\"([^\"]*)\"");
            for (auto it = std::sregex_iterator(dump.begin(), dump.end(), line); it != std::sregex_iterator();
                 ++it)
                entries.push_back((*it)[1].str() + "|" + (*it)[2].str());
        }
        return entries;
    }
    // The other process's change reaches this one through the device's bus, a moment after cedev
    // has ended: the bubble is watched until it shows `wanted`.
    static bool bubbleBecomes(const Entries& wanted) {
        auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < deadline) {
            user::waitUntilAllIdle(1000);
            if (bubble() == wanted)
                return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }

    support::TempDevice device{support::makeTime(2026, 12, 22, 9, 0)};
};

TEST_F(ReminderStore, AnItemMovedInAnotherProcessRemindsAtItsNewTimeOnly) {
    import(event("1000", "1030"));
    import(event("1100", "1130"));
    clock(9, 45);
    EXPECT_EQ(bubble(), Entries{}) << "the old time is gone";
    clock(10, 44);
    EXPECT_EQ(bubble(), Entries{});
    clock(10, 45);
    EXPECT_EQ(bubble(), Entries{"Review|11:00 AM - 11:30 AM"});
}

TEST_F(ReminderStore, AShownReminderGoesWhenAnotherProcessMovesOrDeletesItsItem) {
    import(event("1000", "1030"));
    clock(9, 45);
    ASSERT_EQ(bubble(), Entries{"Review|10:00 AM - 10:30 AM"});
    import(event("1200", "1230"));
    EXPECT_TRUE(bubbleBecomes({})) << "moved: the shown occurrence is no longer due";
    clock(11, 45);
    ASSERT_EQ(bubble(), Entries{"Review|12:00 PM - 12:30 PM"}) << "and it comes at its new time";

    // The other process's change to another item leaves the shown one as it is.
    cedev({"add", "appointment", "Other", "--start", "2026-12-23T12:00", "--minutes", "30"});
    std::smatch review;
    std::string day = cedev({"day", "2026-12-22"});
    ASSERT_TRUE(std::regex_search(day, review, std::regex("(^|\n)([0-9]+)\t[^\n]*\tReview\n"))) << day;
    cedev({"delete", review[2].str()});
    EXPECT_TRUE(bubbleBecomes({})) << "deleted: its reminder goes";
}

} // namespace
