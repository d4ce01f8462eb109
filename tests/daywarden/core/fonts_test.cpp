/*
 * Checks the font builders by reading back the LOGFONTW records of the fonts they make. recordOf
 * takes ownership of a font, so it is deleted once its record is read, and setClearType writes the
 * shell's registry value before a builder runs, because the expected quality depends on it. The
 * last test makes real windows instead: their procedure logs WM_SETFONT into a list shared by the
 * file, which the test empties before each call of makeDialogFont.
 */
#include "core/fonts.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/app_settings.h"
#include "core/reg_key.h"
#include "gdi/handle_table.h"
#include "support/temp_device.h"
#include "windows.h"

namespace {

// The font's record as the drawing layer keeps it; the font goes with the call.
LOGFONTW recordOf(winlib::OwnedFont font) {
    LOGFONTW record{};
    EXPECT_TRUE(font);
    EXPECT_EQ(GetObjectW(font.get(), sizeof record, &record), static_cast<int>(sizeof record));
    return record;
}

void setClearType(DWORD value) {
    RegKey shell;
    // A failed ASSERT leaves only this helper, not the test that called it, but the test is still
    // marked as failed.
    ASSERT_EQ(shell.create(HKEY_CURRENT_USER, u"Software\\Microsoft\\Shell"), ERROR_SUCCESS);
    ASSERT_EQ(shell.writeDword(u"ClearType", value), ERROR_SUCCESS);
}

class FontsTest : public support::DeviceTest {};

TEST_F(FontsTest, PointFontHeightIsTheRoundedCharacterHeightOfTheDevice) {
    // The heights agree with tenths * 96 / 720, rounded and negated: 80 gives 10.67 and so -11, 70
    // gives 9.33 and so -9. A negative lfHeight asks for the character height, without the
    // internal leading of the cell.
    struct {
        LONG tenths;
        LONG height;
    } cases[] = {{70, -9}, {80, -11}, {90, -12}, {75, -10}, {100, -13}, {0, 0}};
    HDC memory = CreateCompatibleDC(nullptr);
    ASSERT_NE(memory, nullptr);
    for (const auto& c : cases) {
        LOGFONTW given{};
        given.lfHeight = c.tenths;
        given.lfWeight = FW_BOLD;
        given.lfItalic = 1;
        given.lfQuality = CLEARTYPE_QUALITY;
        std::copy_n(u"Tahoma", 7, given.lfFaceName);
        // The record starts zeroed, so the characters behind the face name are defined too and the
        // memcmp below can compare whole records.
        const LOGFONTW before = given;
        for (HDC dc : {HDC(nullptr), memory}) {
            LOGFONTW made = recordOf(winlib::OwnedFont(createPointFont(given, dc)));
            const char* which = dc == nullptr ? "screen" : "given DC";
            EXPECT_EQ(made.lfHeight, c.height) << c.tenths << " tenths, " << which;
            EXPECT_EQ(made.lfWeight, FW_BOLD) << which;
            EXPECT_EQ(made.lfItalic, 1) << which;
            EXPECT_EQ(made.lfQuality, CLEARTYPE_QUALITY) << which;
            EXPECT_EQ(std::u16string(made.lfFaceName), u"Tahoma") << which;
        }
        EXPECT_EQ(std::memcmp(&given, &before, sizeof given), 0) << "the given record changed";
    }
    // The screen DC borrowed for the sizing is given back.
    const std::size_t handles = gdi::HandleTable::instance().size();
    LOGFONTW plain{};
    plain.lfHeight = 80;
    DeleteObject(createPointFont(plain));
    EXPECT_EQ(gdi::HandleTable::instance().size(), handles);
    DeleteDC(memory);
}

TEST_F(FontsTest, ViewFontFollowsSizeBoldStrikeOutAndClearType) {
    // FontSize 0, 1 and 2 stand for 7, 8 and 9 points, hence -9, -11 and -12. RecurIcon is set in
    // some rows to show that only BoldFont moves the weight: the second row has a flag set but
    // stays at 400.
    struct {
        WORD fontSize;
        DWORD flags;
        bool strikeOut;
        DWORD clearType;
        LONG height;
        LONG weight;
        BYTE quality;
    } cases[] = {
        {2, AppSettings::BoldFont | AppSettings::RecurIcon, false, 0, -12, 700, 0},
        {1, AppSettings::RecurIcon, true, 0, -11, 400, 0},
        {0, AppSettings::BoldFont, false, 1, -9, 700, CLEARTYPE_COMPAT_QUALITY},
        {1, 0, true, 2, -11, 400, 0}, // ClearType counts only when exactly 1
    };
    for (const auto& c : cases) {
        setClearType(c.clearType);
        AppSettings settings;
        settings.FontSize = c.fontSize;
        settings.Flags = c.flags;
        LOGFONTW font = recordOf(makeViewFont(settings, c.strikeOut));
        const auto row = ::testing::Message() << "FontSize " << c.fontSize << " flags " << c.flags;
        EXPECT_EQ(font.lfHeight, c.height) << row;
        EXPECT_EQ(font.lfWeight, c.weight) << row;
        EXPECT_EQ(font.lfStrikeOut, c.strikeOut ? 1 : 0) << row;
        EXPECT_EQ(font.lfQuality, c.quality) << row;
        EXPECT_EQ(std::u16string(font.lfFaceName), u"Tahoma") << row;
        EXPECT_EQ(font.lfItalic, 0) << row;
        EXPECT_EQ(font.lfUnderline, 0) << row;
        EXPECT_EQ(font.lfWidth, 0) << row;
    }
}

TEST_F(FontsTest, TahomaTakesPointsWeightAndSmoothing) {
    // Points are whole here, so 7 must end at the same -9 as 70 tenths above. The last row sets
    // ClearType to 1 and still expects DEFAULT_QUALITY, because Smoothing::Never overrides the
    // shell.
    struct {
        int points;
        LONG weight;
        Smoothing smoothing;
        DWORD clearType;
        LONG height;
        BYTE quality;
    } cases[] = {
        {7, FW_NORMAL, Smoothing::FollowShell, 1, -9, CLEARTYPE_COMPAT_QUALITY},
        {8, FW_BOLD, Smoothing::FollowShell, 0, -11, DEFAULT_QUALITY},
        {9, FW_BOLD, Smoothing::FollowShell, 1, -12, CLEARTYPE_COMPAT_QUALITY},
        {8, FW_NORMAL, Smoothing::Never, 1, -11, DEFAULT_QUALITY},
    };
    for (const auto& c : cases) {
        setClearType(c.clearType);
        const LOGFONTW font = recordOf(createTahoma(c.points, c.weight, c.smoothing));
        const auto row = ::testing::Message()
                         << c.points << " points, weight " << c.weight << ", ClearType " << c.clearType;
        EXPECT_EQ(font.lfHeight, c.height) << row;
        EXPECT_EQ(font.lfWeight, c.weight) << row;
        EXPECT_EQ(font.lfQuality, c.quality) << row;
        EXPECT_EQ(font.lfStrikeOut, 0) << row;
        EXPECT_EQ(std::u16string(font.lfFaceName), u"Tahoma") << row;
    }
}

// Which window got which WM_SETFONT, in order.
struct FontMessage {
    HWND window;
    WPARAM font;
    LPARAM redraw;
};
std::vector<FontMessage> fontMessages;

LRESULT CALLBACK recordFonts(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETFONT)
        fontMessages.push_back({window, wParam, lParam});
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(FontsTest, DialogFontGoesToEveryChildInOrder) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = recordFonts;
    wc.lpszClassName = u"FontsTestWindow";
    RegisterClassW(&wc);
    // Without a parent this makes a top-level window, otherwise a 20 by 20 child; for a child the
    // HMENU argument carries the control id.
    auto make = [](HWND parent, int id) {
        return CreateWindowExW(0, u"FontsTestWindow", u"", parent ? WS_CHILD | WS_VISIBLE : WS_VISIBLE, 0, 0,
                               parent ? 20 : 240, parent ? 20 : 294, parent,
                               reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    };
    HWND dialog = make(nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    std::vector<HWND> children;
    for (int id = 1; id <= 3; ++id)
        children.push_back(make(dialog, id));
    HWND grandchild = make(children[1], 9);
    ASSERT_NE(grandchild, nullptr);
    // The expected order is read from the window manager, not taken from the order of creation.
    // GW_CHILD and GW_HWNDNEXT stay on one level, so the grandchild is not in the list.
    std::vector<HWND> order;
    for (HWND w = GetWindow(dialog, GW_CHILD); w != nullptr; w = GetWindow(w, GW_HWNDNEXT))
        order.push_back(w);
    ASSERT_EQ(order.size(), children.size());

    setClearType(1);
    fontMessages.clear();
    winlib::OwnedFont font = makeDialogFont(dialog);
    ASSERT_TRUE(font);
    ASSERT_EQ(fontMessages.size(), order.size()) << "only the dialog's own children get the font";
    for (size_t i = 0; i < order.size(); ++i) {
        EXPECT_EQ(fontMessages[i].window, order[i]) << "child " << i;
        EXPECT_EQ(fontMessages[i].font, reinterpret_cast<WPARAM>(font.get())) << "child " << i;
        EXPECT_EQ(fontMessages[i].redraw, TRUE) << "child " << i;
    }
    // The move comes last: recordOf deletes the font, and the checks above still needed its
    // handle.
    LOGFONTW record = recordOf(std::move(font));
    EXPECT_EQ(record.lfHeight, -11);
    EXPECT_EQ(record.lfWeight, FW_NORMAL);
    EXPECT_EQ(record.lfQuality, CLEARTYPE_COMPAT_QUALITY);
    EXPECT_EQ(std::u16string(record.lfFaceName), u"Tahoma");

    // A dialog without children still gets its font, which it may set itself.
    HWND lonely = make(nullptr, 0);
    fontMessages.clear();
    EXPECT_TRUE(makeDialogFont(lonely));
    EXPECT_TRUE(fontMessages.empty());
    DestroyWindow(lonely);
    DestroyWindow(dialog);
}

} // namespace
