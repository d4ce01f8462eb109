// Statics as the option pages use them: text on the parent's background and a bitmap stretched
// across the control at its own height (the separator line).
#include <gtest/gtest.h>

#include "commctrl.h"
#include "control_window.h"
#include "host/automation.h"
#include "user/screen_frame.h"

using control_test::ControlWindow;
namespace automation = host::automation;

namespace {

TEST(StaticWindow, TextTakesTheParentsBackgroundAndABitmapIsStretchedAcrossTheControlAtItsOwnHeight) {
    ControlWindow ui;
    const HBRUSH yellow = ui.run([] { return CreateSolidBrush(RGB(255, 255, 0)); });
    ui.answer([yellow](UINT message, WPARAM, LPARAM) -> std::optional<LRESULT> {
        return message == WM_CTLCOLORSTATIC ? std::optional<LRESULT>(reinterpret_cast<LRESULT>(yellow))
                                            : std::nullopt;
    });
    const HWND label = ui.create(u"STATIC", u"Font size:", WS_VISIBLE | SS_LEFT, {4, 10, 120, 26}, 1);
    // Two rows high, as dialog units may round a one-unit separator.
    const HWND line = ui.create(u"STATIC", u"", WS_VISIBLE | SS_BITMAP, {0, 40, 240, 42}, 2);
    // A 2 x 1 bitmap: black then grey; stretched to 240 x 1 its left half is black, its right grey.
    const HBITMAP picture = ui.run([] {
        HDC screen = GetDC(nullptr);
        HDC memory = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 2, 1);
        ReleaseDC(nullptr, screen);
        const HGDIOBJ old = SelectObject(memory, bitmap);
        SetPixel(memory, 0, 0, RGB(0, 0, 0));
        SetPixel(memory, 1, 0, RGB(128, 128, 128));
        SelectObject(memory, old);
        DeleteDC(memory);
        return bitmap;
    });
    ui.send(line, STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(picture));
    EXPECT_EQ(reinterpret_cast<HBITMAP>(ui.send(line, STM_GETIMAGE, IMAGE_BITMAP)), picture);
    automation::idle();
    const auto frame = user::screen::frame();
    const POINT lineAt = ui.screen(line, {0, 0});
    EXPECT_EQ(frame.pixel(lineAt.x + 10, lineAt.y), 0x000000u);
    EXPECT_EQ(frame.pixel(lineAt.x + 230, lineAt.y), 0x808080u);
    EXPECT_EQ(frame.pixel(lineAt.x + 10, lineAt.y + 1), 0xFFFF00u) << "one row, the bitmap's height";
    const POINT labelAt = ui.screen(label, {0, 0});
    EXPECT_EQ(frame.pixel(labelAt.x + 110, labelAt.y + 1), 0xFFFF00u) << "the parent's brush behind the text";
    int ink = 0;
    for (int x = 0; x < 40; ++x) {
        for (int y = 0; y < 16; ++y) {
            ink += frame.pixel(labelAt.x + x, labelAt.y + y) == 0x000000u ? 1 : 0;
        }
    }
    EXPECT_GT(ink, 10) << "the text starts at the left";
    ui.run([&] {
        DestroyWindow(line);
        DeleteObject(picture);
        return DeleteObject(yellow);
    });
}

} // namespace
