/*
 * Draws the navigation bar, the busy ring and the dots of a stylus hold over a frame, and turns
 * taps on the bar into messages posted to the foreground window. install() gives area() and
 * paint() to the screen layer; area() names the region that paint() draws in, so both must use the
 * same centres and radii. ShowHold puts the hold's state into shared atomics and announces each
 * change, and the next drawing reads it from there.
 */
#include "shell/feedback.h"

#include <atomic>
#include <cmath>
#include <mutex>

#include "gdi/surface_dc.h"
#include "kernel/clock.h"
#include "user/activation.h"
#include "user/cursor.h"
#include "user/dialog_font.h"
#include "user/input.h"
#include "user/painting.h"
#include "user/screen_frame.h"
#include "user/start_menu.h"
#include "user/window.h"
#include "windows.h"
#include "winlib/gdi.h"

namespace shell::feedback {
namespace {

// Atomic because ShowHold writes these while composing reads them on the host's thread. There is
// one set, so one hold is shown at a time.
std::atomic<bool> holding{false};
std::atomic<int> holdPercent{0};
std::atomic<LONG> holdX{0};
std::atomic<LONG> holdY{0};

// Serves both the drawing and the tap test, so the two agree: x runs from 210 up to, not
// including, 238.
constexpr RECT kOkButton{240 - 30, 2, 240 - 2, user::kNavBarHeight - 2};
constexpr RECT kStartButton{0, 0, 26, user::kNavBarHeight};

bool wantsOk(HWND w) {
    return w != nullptr && (GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_CAPTIONOKBTN) != 0;
}

HFONT barFont() {
    static HFONT font = user::createPointFont(u"Tahoma", 9, FW_BOLD);
    return font;
}

// Fills the pixels within distance 2 of the centre: offset (2,0) gives 4 and is drawn, (2,1) gives
// 5 and is not. Pixels outside the surface are skipped, so a hold near the edge is cut off there.
void drawDot(gdi::Surface& s, int cx, int cy, std::uint32_t colour) {
    for (int y = cy - 2; y <= cy + 2; ++y) {
        for (int x = cx - 2; x <= cx + 2; ++x) {
            if (s.contains(x, y) && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= 4) {
                s.setPixel(x, y, colour);
            }
        }
    }
}

// Where the busy indicator and the hold's dots are drawn: around their centres.
constexpr int kBusyX = 120;
constexpr int kBusyY = 170;
constexpr int kBusyRadius = 12;
constexpr int kHoldRadius = 14;
// One more than a dot's radius of 2, as a RECT excludes its right and bottom edges: the busy ring
// reaches x = 120 + 12 + 2 = 134, and the rectangle ends at 135.
constexpr int kDotReach = 3;

RECT around(int x, int y, int radius) {
    return RECT{x - radius - kDotReach, y - radius - kDotReach, x + radius + kDotReach,
                y + radius + kDotReach};
}

} // namespace

std::u16string clockText() {
    SYSTEMTIME now = kernel::clock::now();
    WCHAR text[32] = {};
    if (GetTimeFormatW(LOCALE_USER_DEFAULT, TIME_NOSECONDS, &now, nullptr, text, 32) <= 0) {
        // Without a locale format the time is written on the 24-hour clock, such as 9:05.
        wsprintfW(text, u"%d:%02d", now.wHour, now.wMinute);
    }
    return text;
}

gdi::Region area() {
    gdi::Region drawn(RECT{0, 0, 240, user::kNavBarHeight});
    if (user::cursor::waitShown()) {
        drawn.unite(around(kBusyX, kBusyY, kBusyRadius));
    }
    if (holding) {
        drawn.unite(around(holdX, holdY, kHoldRadius));
    }
    return drawn;
}

void paint(gdi::Surface& frame) {
    HDC dc = gdi::createSurfaceDC(frame, POINT{0, 0}, gdi::Region(RECT{0, 0, 240, user::kNavBarHeight}));
    {
        RECT bar{0, 0, 240, user::kNavBarHeight};
        const winlib::OwnedBrush back(CreateSolidBrush(GetSysColor(COLOR_ACTIVECAPTION)));
        FillRect(dc, &bar, back.get());
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
        const winlib::SelectedObject font(dc, barFont());
        // Read as the window layer keeps it: composing runs on the host's thread, which must not
        // send messages to the program's windows.
        HWND fg = user::activation::foreground();
        std::u16string title = fg != nullptr ? user::storedText(fg) : std::u16string();
        // The start button: a four-pane flag in the corner.
        const winlib::OwnedBrush ink(CreateSolidBrush(GetSysColor(COLOR_CAPTIONTEXT)));
        // Panes of 6 by 6 pixels with a gap of 1: i = 3 is the second column and row, from (13,14)
        // to (19,20).
        for (int i = 0; i < 4; ++i) {
            RECT r{kStartButton.left + 6 + (i % 2) * 7, 7 + (i / 2) * 7, kStartButton.left + 12 + (i % 2) * 7,
                   13 + (i / 2) * 7};
            FillRect(dc, &r, ink.get());
        }
        RECT titleRect{kStartButton.right + 2, 0, 150, user::kNavBarHeight};
        DrawTextW(dc, title.c_str(), -1, &titleRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
        std::u16string clock = clockText();
        bool ok = wantsOk(fg);
        RECT clockRect{150, 0, ok ? kOkButton.left - 4 : 236, user::kNavBarHeight};
        DrawTextW(dc, clock.c_str(), -1, &clockRect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT | DT_NOPREFIX);
        if (ok) {
            FrameRect(dc, &kOkButton, ink.get());
            RECT okText = kOkButton;
            DrawTextW(dc, u"ok", -1, &okText, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
        }
    }
    // The block above has ended, so its font and brush wrappers are gone while the DC still
    // exists. The dots below go straight into the frame, as the DC is limited to the bar.
    gdi::deleteSurfaceDC(dc);
    if (user::cursor::waitShown()) {
        // The busy indicator: a ring of dots in the middle of the screen.
        for (int i = 0; i < 8; ++i) {
            double a = i * 3.14159265 / 4;
            drawDot(frame, kBusyX + static_cast<int>(kBusyRadius * std::cos(a)),
                    kBusyY + static_cast<int>(kBusyRadius * std::sin(a)), i == 0 ? 0x000080 : 0x8080C0);
        }
    }
    if (holding) {
        // Dots appear around the stylus, one more for each eighth of the hold.
        int shown = holdPercent * 8 / 100;
        for (int i = 0; i < shown; ++i) {
            // Starts at the top and goes clockwise, since y grows downwards.
            double a = -3.14159265 / 2 + i * 3.14159265 / 4;
            drawDot(frame, holdX + static_cast<int>(kHoldRadius * std::cos(a)),
                    holdY + static_cast<int>(kHoldRadius * std::sin(a)), 0xC00000);
        }
    }
}

void install() {
    static std::once_flag once;
    std::call_once(once, [] {
        user::screen::setOverlay({area, paint});
        user::input::setNavBarTapHandler([](POINT p, bool down) {
            HWND fg = user::activation::foreground();
            // Acts when the stylus is lifted, and posts instead of sending, so the tap handler
            // does not wait for the program.
            if (!down && wantsOk(fg) && PtInRect(&kOkButton, p)) {
                PostMessageW(fg, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
            }
            // The foreground window's own thread shows the start menu, in its default processing.
            if (!down && fg != nullptr && PtInRect(&kStartButton, p)) {
                PostMessageW(fg, user::startMenuMessage(), 0, 0);
            }
        });
    });
}

ShowHold::ShowHold(POINT screen, bool animate) {
    holdX = screen.x;
    holdY = screen.y;
    holdPercent = 0;
    // Set after the position and percentage, so a drawing that sees the hold does not use those of
    // the one before.
    holding = animate;
    user::screen::overlayChanged();
}
ShowHold::~ShowHold() {
    holding = false;
    user::screen::overlayChanged();
}
void ShowHold::progress(int percent) {
    holdPercent = percent;
    user::screen::overlayChanged();
}

} // namespace shell::feedback
