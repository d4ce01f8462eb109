/*
 * Shows due reminders in one topmost popup with a snooze list and two buttons, and reports the
 * user's choice through the callbacks in actions_. show() adds entries, creates the window when
 * there is none and calls layOut(), which computes one row per entry; painting, hit testing and
 * the dump then rely on rows_ and entries_ having the same order. Window messages reach handle()
 * through procedure(), which finds the object in the window's user data. Both buttons end in
 * finish(), which reports the answer and then closes; tapping a subject removes that entry alone
 * and opens its item.
 */
#include "notify/reminder_bubble.h"

#include <algorithm>

#include "notify/reminder_time_text.h"
#include "poom/local_time.h"
#include "user/automation_dump.h"
#include "user/dialog_font.h"
#include "winlib/gdi.h"

namespace notify {
namespace {

constexpr int kLeft = 4;
constexpr int kTop = 30;
constexpr int kWidth = 232;
constexpr int kCaption = 18;
constexpr int kMargin = 6;
constexpr int kLine = 14;
constexpr int kRowGap = 5;
constexpr int kButtonHeight = 22;
constexpr int kListWidth = 88;
constexpr int kButtonWidth = 60;
// The child windows' ids, which come back in the low word of WM_COMMAND's wParam.
constexpr int kSnoozeListId = 101;
constexpr int kSnoozeId = 102;
constexpr int kDismissId = 103;
constexpr COLORREF kLink = RGB(0, 0, 0xC0);

// Decimal digits of a value of zero or more, built from the last digit forward: 120 puts 0, then
// 2, then 1 in front. The do loop runs once even for zero, which gives "0".
std::u16string number(int value) {
    std::u16string text;
    do {
        text.insert(text.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value > 0);
    return text;
}

// The largest unit that divides evenly is used, days before hours: 1440 is "1 day" rather than "24
// hours", 120 is "2 hours", and 90 would stay "90 minutes".
std::u16string choiceText(int minutes) {
    if (minutes % 1440 == 0)
        return number(minutes / 1440) + (minutes == 1440 ? u" day" : u" days");
    if (minutes % 60 == 0)
        return number(minutes / 60) + (minutes == 60 ? u" hour" : u" hours");
    return number(minutes) + u" minutes";
}

void registerBubbleClass(WNDPROC procedure) {
    // The static's initialiser runs once per process, so later bubbles reuse the class and the
    // result of the first registration is kept.
    static bool registered = [procedure] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = procedure;
        wc.hInstance = nullptr;
        wc.hbrBackground = GetSysColorBrush(COLOR_INFOBK);
        wc.lpszClassName = ReminderBubble::kClassName;
        return RegisterClassW(&wc) != 0;
    }();
    (void)registered;
}

// Row rectangles are in client coordinates; adding the screen position of the client origin turns
// them into screen ones.
std::u16string screenRect(HWND window, RECT r) {
    POINT origin{0, 0};
    ClientToScreen(window, &origin);
    OffsetRect(&r, origin.x, origin.y);
    return user::dumpNumber(r.left) + u"," + user::dumpNumber(r.top) + u"," + user::dumpNumber(r.right) +
           u"," + user::dumpNumber(r.bottom);
}

} // namespace

// Minutes, in the order the drop-down lists them: snoozeMinutes() uses the selected index directly
// in this list. It must not become empty, since its first element is the fallback.
const std::vector<int>& snoozeChoices() {
    static const std::vector<int> choices{5, 10, 15, 30, 60, 120, 1440};
    return choices;
}

ReminderBubble::ReminderBubble(BubbleActions actions) : actions_(std::move(actions)) {}

ReminderBubble::~ReminderBubble() {
    close();
}

// An entry is a duplicate only when both occurrence and due time match, so the same occurrence
// with a new due time gets a row of its own. Entries already on show stay.
void ReminderBubble::show(const std::vector<Reminder>& reminders) {
    for (const Reminder& r : reminders) {
        bool listed = std::any_of(entries_.begin(), entries_.end(),
                                  [&](const Reminder& e) { return e.key() == r.key() && e.due == r.due; });
        if (!listed)
            entries_.push_back(r);
    }
    if (entries_.empty())
        return;
    if (window_ == nullptr)
        create();
    layOut();
    InvalidateRect(window_, nullptr, TRUE);
    ShowWindow(window_, SW_SHOW);
    SetForegroundWindow(window_);
}

// Without a change nothing is laid out or repainted. When the last entry goes the window goes too,
// so callers must check window_ again afterwards.
void ReminderBubble::keepOnly(const std::function<bool(const Reminder&)>& stillDue) {
    auto gone =
        std::remove_if(entries_.begin(), entries_.end(), [&](const Reminder& r) { return !stillDue(r); });
    if (gone == entries_.end())
        return;
    entries_.erase(gone, entries_.end());
    if (entries_.empty()) {
        close();
        return;
    }
    layOut();
    InvalidateRect(window_, nullptr, TRUE);
}

void ReminderBubble::close() {
    if (window_ == nullptr)
        return;
    HWND window = window_;
    // Cleared before DestroyWindow, so that messages sent during destruction fail the test in
    // procedure() and get default handling instead of reaching handle().
    window_ = nullptr;
    entries_.clear();
    rows_.clear();
    DestroyWindow(window);
    // The screen goes back to what was in front before the reminder came.
    if (previousForeground_ != nullptr && IsWindow(previousForeground_))
        SetForegroundWindow(previousForeground_);
    previousForeground_ = nullptr;
}

void ReminderBubble::create() {
    registerBubbleClass(&ReminderBubble::procedure);
    // Read before the window exists, so that close() has the window that was in front earlier and
    // not the bubble itself.
    HWND front = GetForegroundWindow();
    previousForeground_ = front;
    // `this` travels as the creation parameter; procedure() sets window_ from it at WM_NCCREATE,
    // before this call returns. The height of 100 is provisional until layOut().
    window_ = CreateWindowExW(WS_EX_TOPMOST, kClassName, u"Reminder", WS_POPUP | WS_BORDER, kLeft, kTop,
                              kWidth, 100, nullptr, nullptr, nullptr, this);
    if (window_ == nullptr)
        return;
    HFONT font = user::shellFont();
    snoozeList_ =
        CreateWindowExW(0, u"COMBOBOX", u"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | WS_VSCROLL, 0, 0,
                        kListWidth, kButtonHeight + 120, window_,
                        reinterpret_cast<HMENU>(static_cast<INT_PTR>(kSnoozeListId)), nullptr, nullptr);
    // The list has no sort style, so items keep the order of snoozeChoices(), and index 0,
    // selected below, is 5 minutes.
    for (int minutes : snoozeChoices())
        SendMessageW(snoozeList_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choiceText(minutes).c_str()));
    SendMessageW(snoozeList_, CB_SETCURSEL, 0, 0);
    snoozeButton_ = CreateWindowExW(
        0, u"BUTTON", u"Snooze", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, kButtonWidth, kButtonHeight,
        window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kSnoozeId)), nullptr, nullptr);
    dismissButton_ = CreateWindowExW(
        0, u"BUTTON", u"Dismiss", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 0, 0, kButtonWidth, kButtonHeight,
        window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(kDismissId)), nullptr, nullptr);
    for (HWND child : {snoozeList_, snoozeButton_, dismissButton_})
        SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

// Computes the rows from the top down, then places the controls and sizes the window to fit. For
// one reminder with a location the subject takes y 22 to 37, the time 37 to 51 and the location 51
// to 65; the buttons start at 71 and the window becomes 101 high.
void ReminderBubble::layOut() {
    poom::LocalSeconds now = poom::nowSeconds();
    rows_.clear();
    int y = kCaption + kMargin - 2;
    int right = kWidth - 2 - kMargin;
    for (const Reminder& r : entries_) {
        Row row;
        row.subject = RECT{kMargin, y, right, y + kLine + 1};
        y += kLine + 1;
        // The wording depends on the current time and is stored in the row, so a repaint shows the
        // same text until the next layout.
        row.timeText = reminderTimeText(r, now);
        row.time = RECT{kMargin, y, right, y + kLine};
        y += kLine;
        if (!r.location.empty()) {
            row.location = RECT{kMargin, y, right, y + kLine};
            y += kLine;
        }
        y += kRowGap;
        rows_.push_back(row);
    }
    y += 1;
    int x = kMargin;
    // The drop-down keeps its field's height; the height it was made with is its open list's.
    SetWindowPos(snoozeList_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
    x += kListWidth + 4;
    MoveWindow(snoozeButton_, x, y, kButtonWidth, kButtonHeight, TRUE);
    MoveWindow(dismissButton_, kWidth - 2 - kMargin - kButtonWidth, y, kButtonWidth, kButtonHeight, TRUE);
    y += kButtonHeight + kMargin;
    // The window's border is one pixel each side.
    int height = std::min(y + 2, 320 - kTop);
    // Resizing does not activate the window, so a layout from keepOnly() leaves the focus where it
    // is; show() takes the foreground separately.
    SetWindowPos(window_, HWND_TOPMOST, kLeft, kTop, kWidth, height, SWP_NOACTIVATE);
    SetWindowTextW(window_, entries_.size() == 1 ? u"Reminder" : u"Reminders");
}

void ReminderBubble::paint(HDC dc) {
    RECT whole;
    GetClientRect(window_, &whole);
    // The whole client area is filled here, which is why WM_ERASEBKGND is answered without
    // erasing.
    FillRect(dc, &whole, GetSysColorBrush(COLOR_INFOBK));
    SetBkMode(dc, TRANSPARENT);
    RECT band{0, 0, whole.right, kCaption};
    FillRect(dc, &band, GetSysColorBrush(COLOR_ACTIVECAPTION));
    winlib::SelectedObject font(dc, user::shellFont(true));
    SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    RECT title = band;
    title.left += kMargin;
    std::u16string caption = entries_.size() == 1 ? std::u16string(u"Reminder")
                                                  : number(static_cast<int>(entries_.size())) + u" reminders";
    DrawTextW(dc, caption.c_str(), -1, &title, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // Both sizes are checked because show() adds entries before layOut() has made their rows.
    for (std::size_t i = 0; i < entries_.size() && i < rows_.size(); ++i) {
        const Reminder& r = entries_[i];
        const Row& row = rows_[i];
        // The subject is a link: tapping it opens the item.
        font.select(user::shellFont(true));
        // pressed_ is -1 when no subject is held down, which matches no index.
        SetTextColor(dc, static_cast<int>(i) == pressed_ ? GetSysColor(COLOR_HIGHLIGHT) : kLink);
        RECT s = row.subject;
        std::u16string subject = r.subject.empty() ? std::u16string(u"(No subject)") : r.subject;
        // DT_NOPREFIX keeps an ampersand in a subject as a character instead of turning it into an
        // underline.
        DrawTextW(dc, subject.c_str(), -1, &s, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        font.select(user::shellFont());
        SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
        RECT t = row.time;
        DrawTextW(dc, row.timeText.c_str(), -1, &t, DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        if (!r.location.empty()) {
            RECT l = row.location;
            DrawTextW(dc, r.location.c_str(), -1, &l,
                      DT_LEFT | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        }
    }
}

// One line per reminder. The rectangle is the subject's, the same area that entryAt() accepts as a
// tap.
void ReminderBubble::dump(std::u16string& out) {
    for (std::size_t i = 0; i < entries_.size() && i < rows_.size(); ++i) {
        const Reminder& r = entries_[i];
        out += u"reminder \"" + r.subject + u"\" time=\"" + rows_[i].timeText + u"\" location=\"" +
               r.location + u"\" at " + screenRect(window_, rows_[i].subject) + u"\n";
    }
}

// Gives an index valid for both rows_ and entries_, or -1. Only subjects count, and PtInRect
// leaves out the bottom edge, so with a subject from 22 to 37 a tap at y 37 misses.
int ReminderBubble::entryAt(POINT p) const {
    for (std::size_t i = 0; i < rows_.size(); ++i)
        if (PtInRect(&rows_[i].subject, p))
            return static_cast<int>(i);
    return -1;
}

// CB_GETCURSEL gives a negative value when nothing is selected, and the first choice then applies.
// Index 4 gives 60 minutes.
int ReminderBubble::snoozeMinutes() const {
    LRESULT chosen = SendMessageW(snoozeList_, CB_GETCURSEL, 0, 0);
    const auto& choices = snoozeChoices();
    if (chosen < 0 || static_cast<std::size_t>(chosen) >= choices.size())
        return choices.front();
    return choices[static_cast<std::size_t>(chosen)];
}

// The reminders are copied because close() empties entries_, and the snooze time is read while the
// drop-down still exists. The bubble closes even when no callback is set.
void ReminderBubble::finish(bool snoozed) {
    // The answer is kept before the bubble goes: giving the screen back to another thread's window
    // waits for that thread, and the answer must not wait with it.
    std::vector<Reminder> answered = entries_;
    if (snoozed && actions_.snooze)
        actions_.snooze(answered, snoozeMinutes());
    else if (!snoozed && actions_.dismiss)
        actions_.dismiss(answered);
    close();
}

LRESULT CALLBACK ReminderBubble::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The first point at which the object is known. Messages that arrive before it find no user
    // data and get default handling.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongW(window, GWL_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        if (auto* self = static_cast<ReminderBubble*>(create->lpCreateParams))
            self->window_ = window;
    }
    auto* self = reinterpret_cast<ReminderBubble*>(GetWindowLongW(window, GWL_USERDATA));
    // A bubble being closed has let go of its window already.
    if (self == nullptr || self->window_ != window)
        return DefWindowProcW(window, message, wParam, lParam);
    return self->handle(message, wParam, lParam);
}

LRESULT ReminderBubble::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    HWND window = window_;
    if (message == user::automationDumpMessage() && lParam != 0) {
        // lParam is a pointer to the sender's string, so the sender must be in this process and
        // keep the string alive during the call.
        dump(*reinterpret_cast<std::u16string*>(lParam));
        return TRUE;
    }
    switch (message) {
    case WM_PAINT: {
        const winlib::PaintDC dc(window);
        paint(dc.get());
        return 0;
    }
    case WM_ERASEBKGND:
        return TRUE;
    case WM_LBUTTONDOWN: {
        // The casts to short keep the sign: while the mouse is captured, a point left of or above
        // the window has negative coordinates, and 0xFFFB must read as -5.
        POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        pressed_ = entryAt(p);
        if (pressed_ >= 0) {
            // With the capture, the button's release arrives here even when the pointer has left
            // the window, so pressed_ gets reset.
            SetCapture(window);
            InvalidateRect(window, nullptr, FALSE);
        }
        return 0;
    }
    case WM_LBUTTONUP: {
        POINT p{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
        int was = pressed_;
        pressed_ = -1;
        if (GetCapture() == window)
            ReleaseCapture();
        InvalidateRect(window, nullptr, FALSE);
        // A tap counts only when press and release hit the same subject; sliding off before the
        // release cancels it.
        if (was >= 0 && entryAt(p) == was && static_cast<std::size_t>(was) < entries_.size()) {
            // Copied because keepOnly() erases the entry, while the callback still needs it.
            Reminder opened = entries_[static_cast<std::size_t>(was)];
            keepOnly([&](const Reminder& r) { return !(r.key() == opened.key() && r.due == opened.due); });
            // The item's editor has the screen while it runs; the other reminders come back after it.
            if (window_ != nullptr)
                ShowWindow(window_, SW_HIDE);
            if (actions_.open)
                actions_.open(opened);
            // Tested again after the callback, since the bubble may have no window or no entries
            // by then. The bubble object itself must outlive the callback.
            if (window_ != nullptr && !entries_.empty()) {
                ShowWindow(window_, SW_SHOW);
                SetForegroundWindow(window_);
            }
        }
        return 0;
    }
    // The notification code is tested as well as the id, so other notifications, such as a new
    // selection in the drop-down, do nothing.
    case WM_COMMAND:
        if (LOWORD(wParam) == kSnoozeId && HIWORD(wParam) == BN_CLICKED)
            finish(true);
        else if (LOWORD(wParam) == kDismissId && HIWORD(wParam) == BN_CLICKED)
            finish(false);
        return 0;
    case WM_CLOSE:
        // Closing the bubble any other way leaves its reminders as they were answered last: fired.
        finish(false);
        return 0;
    default:
        return DefWindowProcW(window, message, wParam, lParam);
    }
}

} // namespace notify
