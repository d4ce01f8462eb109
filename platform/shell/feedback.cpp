/*
 * Draws the shell's own parts over each frame handed to paint() and turns taps on the navigation
 * bar into messages for the foreground window. install() hooks both into the user layer once. A
 * ShowHold object publishes the state of a running hold through the atomics below, and its
 * progress() asks for a new frame, in which paint() reads them back.
 */
#include "shell/feedback.h"

#include <atomic>
#include <cmath>
#include <mutex>

#include "gdi/surface_dc.h"
#include "kernel/clock.h"
#include "user/activation.h"
#include "user/cursor.h"
#include "user/input.h"
#include "user/painting.h"
#include "user/screen_frame.h"
#include "user/start_menu.h"
#include "windows.h"

namespace shell::feedback {
namespace {

// Set last when a hold starts, so that a paint() that sees it true also sees that hold's position
// and percentage.
std::atomic<bool> holding{false};
std::atomic<int> holdPercent{0};
std::atomic<LONG> holdX{0};
std::atomic<LONG> holdY{0};

// The painting and the tap test share these rectangles, so the drawn button and the area that
// reacts stay the same.
constexpr RECT kOkButton{240 - 30, 2, 240 - 2, user::kNavBarHeight - 2};
constexpr RECT kStartButton{0, 0, 26, user::kNavBarHeight};

bool wantsOk(HWND w) {
    return w != nullptr && (GetWindowLongW(w, GWL_EXSTYLE) & WS_EX_CAPTIONOKBTN) != 0;
}

// Created at first use and kept for the life of the process, so paint() selects it but must not
// delete it.
HFONT barFont() {
    static HFONT font = [] {
        LOGFONTW lf{};
        lf.lfHeight = -12;
        lf.lfWeight = FW_BOLD;
        lstrcpyW(lf.lfFaceName, u"Tahoma");
        return CreateFontIndirectW(&lf);
    }();
    return font;
}

// Sets the pixels within distance 2 of the centre. The bounds test matters for a hold near the
// screen's edge, where part of the ring falls outside the frame.
void drawDot(gdi::Surface& s, int cx, int cy, std::uint32_t colour) {
    for (int y = cy - 2; y <= cy + 2; ++y) {
        for (int x = cx - 2; x <= cx + 2; ++x) {
            if (s.contains(x, y) && (x - cx) * (x - cx) + (y - cy) * (y - cy) <= 4) {
                s.setPixel(x, y, colour);
            }
        }
    }
}

} // namespace

void paint(gdi::Surface& frame) {
    HDC dc = gdi::createSurfaceDC(frame, POINT{0, 0}, gdi::Region(RECT{0, 0, 240, user::kNavBarHeight}));
    RECT bar{0, 0, 240, user::kNavBarHeight};
    HBRUSH back = CreateSolidBrush(GetSysColor(COLOR_ACTIVECAPTION));
    FillRect(dc, &bar, back);
    DeleteObject(back);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    HGDIOBJ oldFont = SelectObject(dc, barFont());
    HWND fg = user::activation::foreground();
    WCHAR title[128] = {};
    if (fg != nullptr) {
        GetWindowTextW(fg, title, 128);
    }
    // The start button: a four-pane flag in the corner.
    HBRUSH pane = CreateSolidBrush(GetSysColor(COLOR_CAPTIONTEXT));
    // The panes are 6 pixels square and 7 apart: i = 3 is column 1, row 1, which gives 13,14 to
    // 19,20.
    for (int i = 0; i < 4; ++i) {
        RECT r{kStartButton.left + 6 + (i % 2) * 7, 7 + (i / 2) * 7, kStartButton.left + 12 + (i % 2) * 7,
               13 + (i / 2) * 7};
        FillRect(dc, &r, pane);
    }
    DeleteObject(pane);
    RECT titleRect{kStartButton.right + 2, 0, 150, user::kNavBarHeight};
    DrawTextW(dc, title, -1, &titleRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_LEFT);
    SYSTEMTIME now = kernel::clock::now();
    WCHAR clock[16];
    wsprintfW(clock, u"%d:%02d", now.wHour, now.wMinute);
    bool ok = wantsOk(fg);
    // The clock is right-aligned and gives way to the OK button: its right edge is 236 without one
    // and 210 - 4 = 206 with one.
    RECT clockRect{150, 0, ok ? kOkButton.left - 4 : 236, user::kNavBarHeight};
    DrawTextW(dc, clock, -1, &clockRect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
    if (ok) {
        HBRUSH white = CreateSolidBrush(GetSysColor(COLOR_CAPTIONTEXT));
        FrameRect(dc, &kOkButton, white);
        DeleteObject(white);
        RECT okText = kOkButton;
        DrawTextW(dc, u"ok", -1, &okText, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
    }
    SelectObject(dc, oldFont);
    gdi::deleteSurfaceDC(dc);
    if (user::cursor::waitShown()) {
        // The busy indicator: a ring of dots in the middle of the screen.
        for (int i = 0; i < 8; ++i) {
            double a = i * 3.14159265 / 4;
            drawDot(frame, 120 + static_cast<int>(12 * std::cos(a)), 170 + static_cast<int>(12 * std::sin(a)),
                    i == 0 ? 0x000080 : 0x8080C0);
        }
    }
    // The ring starts straight above the stylus and goes clockwise. The division rounds down, so
    // 50 percent shows 4 dots and 12 percent still none.
    if (holding) {
        // Dots appear around the stylus, one more for each eighth of the hold.
        int shown = holdPercent * 8 / 100;
        for (int i = 0; i < shown; ++i) {
            double a = -3.14159265 / 2 + i * 3.14159265 / 4;
            drawDot(frame, holdX + static_cast<int>(14 * std::cos(a)),
                    holdY + static_cast<int>(14 * std::sin(a)), 0xC00000);
        }
    }
}

void install() {
    static std::once_flag once;
    std::call_once(once, [] {
        user::screen::setOverlay(paint);
        user::input::setNavBarTapHandler([](POINT p, bool down) {
            HWND fg = user::activation::foreground();
            // Both buttons act on the lift, not on the press. The messages are posted, so this
            // handler doesn't wait for the window's thread.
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
    holding = animate;
}
ShowHold::~ShowHold() {
    holding = false;
}
void ShowHold::progress(int percent) {
    holdPercent = percent;
    user::screen::compose();
}

} // namespace shell::feedback
