// The navigation bar's clock reads as every other time on the screen: the locale's own short
// format, without seconds, for the device clock.
#include <gtest/gtest.h>

#include "crt/utf.h"
#include "shell/feedback.h"
#include "support/temp_device.h"
#include "windows.h"

namespace {

TEST(NavigationBarClock, ShowsTheDeviceClockInTheLocalesShortTimeFormat) {
    support::TempDevice device(support::makeTime(2026, 12, 22, 21, 9, 45));
    ASSERT_TRUE(device.isOpen());
    SYSTEMTIME now{};
    GetLocalTime(&now);
    WCHAR expected[32] = {};
    ASSERT_GT(GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &now, nullptr, expected, 32), 0);
    std::u16string shown = shell::feedback::clockText();
    EXPECT_EQ(crt::toUtf8(shown), crt::toUtf8(expected));
    EXPECT_EQ(shown.find(u"45"), std::u16string::npos) << "no seconds: " << crt::toUtf8(shown);
    ASSERT_EQ(GetUserDefaultLCID(), 0x0409u) << "a new device speaks en-US";
    EXPECT_EQ(crt::toUtf8(shown), "9:09 PM") << "the twelve-hour clock of en-US";
}

} // namespace
