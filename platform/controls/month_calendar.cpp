/*
 * Shows one month as a grid of 42 days with a single selected day, and handles the MCM messages of
 * the month calendar control. Mouse, keyboard and MCM_SETCURSEL all go through select, which
 * stores the day, brings its month into view and, for user input, tells the parent. Layout and
 * grid are worked out anew whenever painting or hit testing needs them, so both agree with the
 * current size, style and month. The bold-day masks are counted from the month before the one
 * shown, so they are cleared and asked for again whenever that month changes.
 */
#include "controls/month_calendar.h"

#include <cstdio>

#include "controls/paint_tools.h"
#include "winbase.h"
#include "winnls.h"

namespace controls {

namespace {

std::u16string localeText(LCTYPE type) {
    WCHAR buffer[80] = {};
    const int length = GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer, 80);
    // The returned length counts the terminating zero, which is dropped here; 0 means failure and
    // gives an empty text.
    return length > 0 ? std::u16string(buffer, static_cast<size_t>(length - 1)) : std::u16string();
}

std::u16string number(int value) {
    char text[16];
    const int length = std::snprintf(text, sizeof(text), "%d", value);
    // The characters are plain ASCII, so widening them one by one gives valid UTF-16.
    return std::u16string(text, text + length);
}

std::u16string isoDate(const Day& day) {
    char text[16];
    // Zero padding keeps the form fixed: 7 March 2024 becomes 2024-03-07.
    const int length = std::snprintf(text, sizeof(text), "%04d-%02d-%02d", day.year, day.month, day.day);
    return std::u16string(text, text + length);
}

Day localToday() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    return dayOf(now);
}

} // namespace

// Starts with today selected and its month in view, without notifying the parent. The system
// colours are copied into colours_, where MCM_SETCOLOR can replace them one by one.
MonthCalendar::MonthCalendar(HWND window, const CREATESTRUCTW&) : TextControl(window) {
    today_ = localToday();
    selection_ = today_;
    year_ = today_.year;
    month_ = today_.month;
    colours_[MCSC_BACKGROUND] = GetSysColor(COLOR_WINDOW);
    colours_[MCSC_TEXT] = GetSysColor(COLOR_WINDOWTEXT);
    colours_[MCSC_TITLEBK] = GetSysColor(COLOR_WINDOW);
    colours_[MCSC_TITLETEXT] = GetSysColor(COLOR_WINDOWTEXT);
    colours_[MCSC_MONTHBK] = GetSysColor(COLOR_WINDOW);
    colours_[MCSC_TRAILINGTEXT] = GetSysColor(COLOR_GRAYTEXT);
}

// Measures with the control's own font on a window DC, since layout is also needed outside
// painting. If no DC can be had, the defaults of MonthMetrics stand.
MonthMetrics MonthCalendar::metrics() const {
    MonthMetrics m;
    if (const winlib::ClientDC dc(window()); dc) {
        const winlib::SelectedObject selected(dc.get(), fontOr(font()));
        m.textHeight = textHeight(dc.get());
        m.digitsWidth = textWidth(dc.get(), u"00");
    }
    return m;
}

MonthLayout MonthCalendar::layout() const {
    RECT client{};
    GetClientRect(window(), &client);
    // Just the client width is passed on, not the height. The week number column and the today
    // line take part in the layout, so hit testing follows those styles as well.
    return MonthLayout(metrics(), (style() & MCS_WEEKNUMBERS) != 0, (style() & MCS_NOTODAY) == 0,
                       client.right);
}

MonthGrid MonthCalendar::grid() const {
    int first = firstDayOfWeek_;
    // A negative firstDayOfWeek_ means that the user's locale decides. Its digit counts from 0 for
    // Monday to 6 for Sunday, and an empty or unexpected text falls back to Sunday.
    if (first < 0) {
        const std::u16string text = localeText(LOCALE_IFIRSTDAYOFWEEK);
        first = !text.empty() && text[0] >= u'0' && text[0] <= u'6' ? text[0] - u'0' : 6;
    }
    return MonthGrid::of(year_, month_, first);
}

// Turns the day's month into an index into dayStates_ by counting months as year * 12 + month.
// With March 2024 shown, the lead month February is 24290; a day in April gives 24292, so index 2.
// Bit 0 of a mask is day 1. Days outside the months held are not bold.
bool MonthCalendar::dayIsBold(const Day& day) const {
    const Day lead = firstOfMonth(year_, month_, -1);
    const int index = (day.year * 12 + day.month) - (lead.year * 12 + lead.month);
    return index >= 0 && index < kMonthsInView &&
           (dayStates_[static_cast<size_t>(index)] >> (day.day - 1) & 1) != 0;
}

void MonthCalendar::showMonth(int year, int month) {
    // Leaving early keeps the current masks and spares the parent a request when the selection
    // moves within the month.
    if (year == year_ && month == month_) {
        return;
    }
    year_ = year;
    month_ = month;
    // The old masks belong to other months by position, so keeping them would embolden the wrong
    // days until the parent answers, or for good if it is never asked.
    dayStates_.fill(0);
    redraw();
    requestDayStates();
}

void MonthCalendar::requestDayStates() {
    if ((style() & MCS_DAYSTATE) == 0) {
        return;
    }
    const MonthGrid view = grid();
    // Recorded before the parent is called, so that a paint during its handler does not ask a
    // second time.
    requestedFor_ = view.first;
    // The masks start at zero, so a parent that leaves the array alone gets no bold days.
    std::array<MONTHDAYSTATE, kMonthsInView> states{};
    NMDAYSTATE request{};
    // The request starts one month before the one shown, matching the index that dayIsBold
    // computes.
    request.stStart = systemTimeOf(firstOfMonth(year_, month_, -1));
    request.cDayState = kMonthsInView;
    request.prgDayState = states.data();
    notify(MCN_GETDAYSTATE, request.nmhdr);
    if (Control::of(window()) == this) {
        dayStates_ = states;
        redraw(false);
    }
}

// Selects a day and shows its month; choosing a grey day of a neighbouring month therefore turns
// the page. The redraw here is needed because showMonth does nothing when the month stays the
// same. notifySelChange is false when a program sets the day by message.
void MonthCalendar::select(const Day& day, bool notifySelChange) {
    // Compared before selection_ is overwritten; choosing the same day again sends no
    // MCN_SELCHANGE.
    const bool changed = day != selection_;
    selection_ = day;
    redraw(false);
    showMonth(day.year, day.month);
    if (changed && notifySelChange) {
        notifySelection(MCN_SELCHANGE);
    }
}

// One day at most can be selected, so the range reported starts and ends on the same day.
void MonthCalendar::notifySelection(UINT code) {
    NMSELCHANGE change{};
    change.stSelStart = systemTimeOf(selection_);
    change.stSelEnd = change.stSelStart;
    notify(code, change.nmhdr);
}

LRESULT MonthCalendar::onLButtonDown(UINT, WPARAM, LPARAM lParam) {
    // The casts through SHORT keep the sign: a low word of 0xFFFF is x = -1, not 65535.
    const POINT point{static_cast<SHORT>(LOWORD(lParam)), static_cast<SHORT>(HIWORD(lParam))};
    const MonthHit hit = layout().hitTest(point);
    switch (hit.part) {
    case MonthPart::PrevButton:
    case MonthPart::NextButton:
        // The arrow buttons move the selection by a month, not just the view, so the parent
        // receives MCN_SELCHANGE. MCN_SELECT is not sent for them.
        select(addMonths(selection_, hit.part == MonthPart::PrevButton ? -1 : 1), true);
        break;
    case MonthPart::Day:
        // MCN_SELECT waits until the button is released. The capture makes that release arrive
        // here even if the pointer has left the window by then.
        select(grid().dayAt(hit.cell), true);
        dayPressed_ = true;
        SetCapture(window());
        break;
    case MonthPart::Today:
        // The today line completes the choice at once: nothing is captured and dayPressed_ stays
        // unset, so the release that follows sends no second MCN_SELECT.
        select(todaySet_ ? today_ : localToday(), true);
        notifySelection(MCN_SELECT);
        break;
    default:
        break;
    }
    return 0;
}

LRESULT MonthCalendar::onLButtonUp(UINT, WPARAM, LPARAM) {
    // Clear when the press was not on a day, or when the capture was lost in between, as
    // WM_CAPTURECHANGED resets the flag. Such a release chooses nothing.
    if (!dayPressed_) {
        return 0;
    }
    // ReleaseCapture itself causes WM_CAPTURECHANGED, which clears the flag again; by then it has
    // been tested, so MCN_SELECT is still sent.
    dayPressed_ = false;
    if (GetCapture() == window()) {
        ReleaseCapture();
    }
    notifySelection(MCN_SELECT);
    return 0;
}

// The arrow keys move by a day or a week and the page keys by a month, all through select, so the
// view follows across a month's edge. Return reports the current day as chosen without changing
// it.
LRESULT MonthCalendar::onKeyDown(UINT, WPARAM wParam, LPARAM) {
    const UINT key = static_cast<UINT>(wParam);
    switch (key) {
    case VK_LEFT:
        select(addDays(selection_, -1), true);
        break;
    case VK_RIGHT:
        select(addDays(selection_, 1), true);
        break;
    case VK_UP:
        select(addDays(selection_, -7), true);
        break;
    case VK_DOWN:
        select(addDays(selection_, 7), true);
        break;
    case VK_PRIOR:
        select(addMonths(selection_, -1), true);
        break;
    case VK_NEXT:
        select(addMonths(selection_, 1), true);
        break;
    case VK_RETURN:
        notifySelection(MCN_SELECT);
        break;
    default:
        return byDefault(WM_KEYDOWN, key, 0);
    }
    return 0;
}

LRESULT MonthCalendar::onPaint(UINT message, WPARAM wParam, LPARAM lParam) {
    PaintedControl::onPaint(message, wParam, lParam);
    // The first paint asks the parent for the day states of the months in view: at creation it
    // could not, as the parent does not know the control before CreateWindow returns. It asks
    // once the paint has ended, so that the parent's answer (which may redraw the control, or
    // destroy it) comes outside BeginPaint and EndPaint; the states show at the next paint.
    if ((style() & MCS_DAYSTATE) != 0 && requestedFor_ != grid().first) {
        // The first day in view identifies what was asked for. Asking stores it in requestedFor_,
        // so the redraw that follows finds the two equal and the paint does not start another
        // round of requests.
        requestDayStates();
    }
    return 0;
}

// Fills come before the texts that lie on them. The layout, the grid and today's date are taken
// once and handed to the painters, so all parts of one paint agree even if midnight passes.
// SavedDC puts back the fonts and colours that the painters select.
void MonthCalendar::paint(HDC dc, const RECT&) {
    const winlib::SavedDC saved(dc);
    RECT client{};
    GetClientRect(window(), &client);
    const MonthLayout lay = layout();
    const MonthGrid view = grid();
    const HFONT font = fontOr(this->font());
    // The bold font is made when first needed and must exist before the title, the days and the
    // today line select it.
    if (boldFont_.get() == nullptr) {
        boldFont_.reset(createBoldVariant(font));
    }
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);

    fillSolid(dc, client, colours_[MCSC_BACKGROUND]);
    paintTitle(dc, lay, font);
    // Cell 41 is the last of the 42, so the month's background reaches from the title down to the
    // end of the sixth week.
    RECT month{lay.gridLeft(), lay.title().bottom, lay.gridRight(), lay.cell(41).bottom};
    fillSolid(dc, month, colours_[MCSC_MONTHBK]);
    paintWeekdays(dc, lay, view);
    // Unless a date was set with MCM_SETTODAY, the clock is read at each paint, so the mark moves
    // to the new day at the next redraw.
    const Day today = todaySet_ ? today_ : localToday();
    paintDays(dc, lay, view, font, today);
    if ((style() & MCS_WEEKNUMBERS) != 0) {
        paintWeekNumbers(dc, lay, view);
    }
    if ((style() & MCS_NOTODAY) == 0) {
        paintTodayLine(dc, lay, today);
    }
}

void MonthCalendar::paintTitle(HDC dc, const MonthLayout& lay, HFONT font) {
    RECT title = lay.title();
    fillSolid(dc, title, colours_[MCSC_TITLEBK]);
    SetTextColor(dc, colours_[MCSC_TITLETEXT]);
    SelectObject(dc, boldFont_.get());
    // The month name constants follow one another from January, so March uses LOCALE_SMONTHNAME1 +
    // 2.
    drawText(dc, localeText(LOCALE_SMONTHNAME1 + static_cast<LCTYPE>(month_ - 1)) + u" " + number(year_),
             title, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    // The weekday letters are drawn in whatever font is selected, so the normal one goes back
    // here.
    SelectObject(dc, font);
    drawArrow(dc, lay.prevButton(), -1, colours_[MCSC_TITLETEXT]);
    drawArrow(dc, lay.nextButton(), 1, colours_[MCSC_TITLETEXT]);
}

// Weekday letters from the first day of the week, a thin grey line under them.
void MonthCalendar::paintWeekdays(HDC dc, const MonthLayout& lay, const MonthGrid& view) {
    const RECT header = lay.header();
    const int firstColumn = dayOfWeek(view.first); // 0 Sunday
    SetTextColor(dc, colours_[MCSC_TEXT]);
    for (int column = 0; column < 7; ++column) {
        // Two countings meet here: the grid's weekdays start with Sunday as 0, the locale's names
        // with Monday. In a week that begins on Monday firstColumn is 1; the last column gives (1
        // + 6) % 7 = 0, Sunday, and then (0 + 6) % 7 = 6, the seventh name.
        const int sunday0 = (firstColumn + column) % 7;
        const int mondayIndex = (sunday0 + 6) % 7; // LOCALE_SABBREVDAYNAME1 is Monday
        const std::u16string name = localeText(LOCALE_SABBREVDAYNAME1 + static_cast<LCTYPE>(mondayIndex));
        RECT cell = lay.cell(column);
        cell.top = header.top;
        cell.bottom = header.bottom - 1;
        // An empty name from a failed locale query leaves the column blank, as substr(0, 1) of an
        // empty text is allowed.
        drawText(dc, name.substr(0, 1), cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    drawLine(dc, header.left, header.bottom - 1, header.right, header.bottom - 1,
             GetSysColor(COLOR_GRAYTEXT));
}

// The six weeks: grey days of the months around, the selection highlighted, today framed, bold days.
void MonthCalendar::paintDays(HDC dc, const MonthLayout& lay, const MonthGrid& view, HFONT font,
                              const Day& today) {
    for (int index = 0; index < 42; ++index) {
        const Day day = view.dayAt(index);
        const RECT cell = lay.cell(index);
        const bool inMonth = view.monthOffsetAt(index) == 0;
        COLORREF text = inMonth ? colours_[MCSC_TEXT] : colours_[MCSC_TRAILINGTEXT];
        // The highlight is filled before today's frame and the number, which would otherwise be
        // covered. Today can be selected and framed at once, and a selected grey day takes the
        // highlight's text colour.
        if (day == selection_) {
            fillSolid(dc, cell, GetSysColor(COLOR_HIGHLIGHT));
            text = GetSysColor(COLOR_HIGHLIGHTTEXT);
        }
        if (day == today && (style() & MCS_NOTODAYCIRCLE) == 0) {
            frameSolid(dc, cell, RGB(255, 0, 0));
        }
        SelectObject(dc, dayIsBold(day) ? boldFont_.get() : font);
        SetTextColor(dc, text);
        drawText(dc, number(day.day), cell, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    // The last day may have been bold; the week numbers that follow need the normal font.
    SelectObject(dc, font);
}

void MonthCalendar::paintWeekNumbers(HDC dc, const MonthLayout& lay, const MonthGrid& view) {
    SetTextColor(dc, colours_[MCSC_TRAILINGTEXT]);
    for (int row = 0; row < 6; ++row) {
        const RECT cell = lay.weekNumber(row);
        drawText(dc, number(view.weekNumberOf(row)), cell,
                 DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    }
    const RECT first = lay.weekNumber(0);
    // The divider runs along the right edge of the number column, from the first week to the
    // sixth.
    drawLine(dc, first.right - 1, first.top, first.right - 1, lay.weekNumber(5).bottom,
             GetSysColor(COLOR_GRAYTEXT));
}

void MonthCalendar::paintTodayLine(HDC dc, const MonthLayout& lay, const Day& today) {
    const RECT area = lay.todayLine();
    RECT mark{area.left + 4, area.top + 4, area.left + 16, area.bottom - 4};
    frameSolid(dc, mark, RGB(255, 0, 0));
    // Zeroed first, so that a failed GetDateFormatW leaves an empty text after the label.
    WCHAR date[64] = {};
    const SYSTEMTIME todayTime = systemTimeOf(today);
    GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &todayTime, nullptr, date, 64);
    RECT text{mark.right + 4, area.top, area.right, area.bottom};
    SetTextColor(dc, colours_[MCSC_TEXT]);
    // The bold font stays selected on return. This is the last part painted; anything drawn after
    // it has to select its own font.
    SelectObject(dc, boldFont_.get());
    drawText(dc, u"Today: " + std::u16string(date), text, DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

bool MonthCalendar::processMessage(winlib::Message& m) {
    using C = MonthCalendar;
    // A double click shares the handler of a single press. The class has CS_DBLCLKS, so the second
    // of two quick clicks arrives as WM_LBUTTONDBLCLK and would otherwise not turn another month.
    // DLGC_WANTARROWS makes a dialog leave the arrow keys to the calendar instead of moving the
    // focus.
    static constexpr winlib::MessageMap map{
        winlib::on(WM_PAINT, &C::onPaint),
        winlib::chain<TextControl>(),
        winlib::on(WM_SIZE, &C::onRedrawAndPass),
        winlib::on(WM_SETFOCUS, &C::onRedrawAndPass),
        winlib::on(WM_KILLFOCUS, &C::onRedrawAndPass),
        winlib::on(WM_GETDLGCODE, [](C&, UINT, WPARAM, LPARAM) -> LRESULT { return DLGC_WANTARROWS; }),
        winlib::on(WM_LBUTTONDOWN, &C::onLButtonDown),
        winlib::on(WM_LBUTTONDBLCLK, &C::onLButtonDown),
        winlib::on(WM_LBUTTONUP, &C::onLButtonUp),
        winlib::on(WM_CAPTURECHANGED, [](C& c, UINT, WPARAM, LPARAM) { c.dayPressed_ = false; }),
        winlib::on(WM_KEYDOWN, &C::onKeyDown),
        winlib::on(MCM_GETCURSEL, &C::onGetCurSel),
        winlib::on(MCM_SETCURSEL, &C::onSetCurSel),
        winlib::on(MCM_GETMAXSELCOUNT, [](C&, UINT, WPARAM, LPARAM) -> LRESULT { return 1; }),
        winlib::on(MCM_GETMINREQRECT, &C::onGetMinReqRect),
        winlib::on(MCM_SETCOLOR, &C::onSetColour),
        winlib::on(MCM_GETCOLOR,
                   [](C& c, UINT, WPARAM wParam, LPARAM) {
                       // An index past the colour table answers CLR_NONE, as MCM_SETCOLOR does.
                       return wParam < c.colours_.size() ? static_cast<LRESULT>(c.colours_[wParam])
                                                         : static_cast<LRESULT>(CLR_NONE);
                   }),
        winlib::on(MCM_SETDAYSTATE, &C::onSetDayState),
        winlib::on(MCM_GETMONTHRANGE, &C::onGetMonthRange),
        winlib::on(MCM_SETTODAY, &C::onSetToday),
        winlib::on(MCM_GETTODAY, &C::onGetToday),
        winlib::on(MCM_SETFIRSTDAYOFWEEK, &C::onSetFirstDayOfWeek),
        winlib::on(MCM_GETFIRSTDAYOFWEEK,
                   [](C& c, UINT, WPARAM, LPARAM) -> LRESULT {
                       // The low word counts from Monday: Sunday, 0 in the grid, becomes 6 and
                       // Monday becomes 0. The high word is 1 when the day was set by message and
                       // 0 when it comes from the locale.
                       return MAKELONG((dayOfWeek(c.grid().first) + 6) % 7, c.firstDayOfWeek_ >= 0 ? 1 : 0);
                   }),
        winlib::on(MCM_HITTEST, &C::onHitTest),
    };
    return map.dispatch(*this, m);
}

LRESULT MonthCalendar::onRedrawAndPass(UINT, WPARAM, LPARAM, bool& handled) {
    redraw(false);
    // Clearing handled lets the message continue, as a size or focus change needs more than this
    // redraw.
    handled = false;
    return 0;
}

LRESULT MonthCalendar::onGetCurSel(UINT, WPARAM, LPARAM lParam) {
    auto* out = reinterpret_cast<SYSTEMTIME*>(lParam);
    if (out == nullptr) {
        return FALSE;
    }
    *out = systemTimeOf(selection_);
    return TRUE;
}

LRESULT MonthCalendar::onSetCurSel(UINT, WPARAM, LPARAM lParam) {
    const auto* in = reinterpret_cast<const SYSTEMTIME*>(lParam);
    if (in == nullptr || !isValidSystemTime(*in)) {
        return FALSE;
    }
    // The parent gets no MCN_SELCHANGE for its own change, but a new month still asks it for day
    // states.
    select(dayOf(*in), false);
    return TRUE;
}

LRESULT MonthCalendar::onGetMinReqRect(UINT, WPARAM, LPARAM lParam) {
    auto* out = reinterpret_cast<RECT*>(lParam);
    if (out == nullptr) {
        return FALSE;
    }
    // The size depends on the font and the styles, so a caller has to ask again after changing
    // either.
    const SIZE size = layout().minimumSize();
    *out = {0, 0, size.cx, size.cy};
    return TRUE;
}

LRESULT MonthCalendar::onSetColour(UINT, WPARAM wParam, LPARAM lParam) {
    if (wParam >= colours_.size()) {
        return static_cast<LRESULT>(CLR_NONE);
    }
    const COLORREF old = colours_[wParam];
    colours_[wParam] = static_cast<COLORREF>(lParam);
    redraw();
    return old;
}

LRESULT MonthCalendar::onSetDayState(UINT, WPARAM wParam, LPARAM lParam) {
    const auto* states = reinterpret_cast<const MONTHDAYSTATE*>(lParam);
    const int count = static_cast<int>(wParam);
    // A null pointer is accepted with a count of 0, which clears all bold days.
    if (states == nullptr && count > 0) {
        return FALSE;
    }
    dayStates_.fill(0);
    // The first mask is for the month before the one shown. Masks beyond kMonthsInView are
    // ignored, and months without one stay at zero.
    for (int i = 0; i < count && i < kMonthsInView; ++i) {
        dayStates_[static_cast<size_t>(i)] = states[i];
    }
    redraw(false);
    return TRUE;
}

// GMR_DAYSTATE reports the whole grid, from the first cell to the last, grey days included;
// otherwise the range is the shown month from day 1 to monthDays. The number of months is returned
// even when no range is wanted.
LRESULT MonthCalendar::onGetMonthRange(UINT, WPARAM wParam, LPARAM lParam) {
    auto* range = reinterpret_cast<SYSTEMTIME*>(lParam);
    const MonthGrid view = grid();
    const bool whole = wParam == GMR_DAYSTATE;
    if (range != nullptr) {
        range[0] = systemTimeOf(whole ? view.first : Day{year_, month_, 1});
        range[1] = systemTimeOf(whole ? view.dayAt(41) : Day{year_, month_, view.monthDays});
    }
    return whole ? kMonthsInView : 1;
}

LRESULT MonthCalendar::onSetToday(UINT, WPARAM, LPARAM lParam) {
    const auto* in = reinterpret_cast<const SYSTEMTIME*>(lParam);
    // A null or invalid date goes back to following the clock; today_ keeps its old value but is
    // not read while todaySet_ is false.
    todaySet_ = in != nullptr && isValidSystemTime(*in);
    if (todaySet_) {
        today_ = dayOf(*in);
    }
    redraw(false);
    return 0;
}

LRESULT MonthCalendar::onGetToday(UINT, WPARAM, LPARAM lParam) {
    auto* out = reinterpret_cast<SYSTEMTIME*>(lParam);
    if (out == nullptr) {
        return FALSE;
    }
    *out = systemTimeOf(todaySet_ ? today_ : localToday());
    return TRUE;
}

LRESULT MonthCalendar::onSetFirstDayOfWeek(UINT, WPARAM, LPARAM lParam) {
    // Read before the member changes, since grid() depends on it.
    const int previous = (dayOfWeek(grid().first) + 6) % 7;
    // A value outside 0 to 6 returns the choice to the locale.
    firstDayOfWeek_ = lParam >= 0 && lParam <= 6 ? static_cast<int>(lParam) : -1;
    redraw(false);
    // Another first weekday can shift the first day in view while the month stays, so showMonth
    // would not ask; the request is made here directly.
    requestDayStates();
    return MAKELONG(previous, firstDayOfWeek_ >= 0 ? 1 : 0);
}

// Translates the layout's hit into MCHT codes, returned and also stored in uHit. The date in st is
// written just for a hit on a day; for other parts it keeps what the caller put there.
LRESULT MonthCalendar::onHitTest(UINT, WPARAM, LPARAM lParam) {
    auto* info = reinterpret_cast<MCHITTESTINFO*>(lParam);
    if (info == nullptr) {
        return -1;
    }
    const MonthHit hit = layout().hitTest(info->pt);
    info->uHit = MCHT_NOWHERE;
    switch (hit.part) {
    case MonthPart::PrevButton:
        info->uHit = MCHT_TITLEBTNPREV;
        break;
    case MonthPart::NextButton:
        info->uHit = MCHT_TITLEBTNNEXT;
        break;
    case MonthPart::Title:
        info->uHit = MCHT_TITLEBK;
        break;
    case MonthPart::Header:
        info->uHit = MCHT_CALENDARDAY;
        break;
    case MonthPart::WeekNumber:
        info->uHit = MCHT_CALENDARWEEKNUM;
        break;
    case MonthPart::Today:
        info->uHit = MCHT_TODAYLINK;
        break;
    case MonthPart::Day: {
        const MonthGrid view = grid();
        // The sign tells the month: below 0 is a grey day before the one shown, above 0 one after
        // it.
        const int offset = view.monthOffsetAt(hit.cell);
        info->uHit = offset < 0   ? MCHT_CALENDARDATEPREV
                     : offset > 0 ? MCHT_CALENDARDATENEXT
                                  : MCHT_CALENDARDATE;
        info->st = systemTimeOf(view.dayAt(hit.cell));
        break;
    }
    case MonthPart::Nowhere:
        break;
    }
    return static_cast<LRESULT>(info->uHit);
}

// Puts the state into one line of text, such as month 2024-03; selected 2024-03-07; bold none.
// Bold days are looked up for all 42 cells, so those of the neighbouring months in view are listed
// too, in grid order.
std::u16string MonthCalendar::describe() const {
    char month[16];
    const int length = std::snprintf(month, sizeof(month), "%04d-%02d", year_, month_);
    std::u16string text =
        u"month " + std::u16string(month, month + length) + u"; selected " + isoDate(selection_) + u"; bold";
    const MonthGrid view = grid();
    bool any = false;
    for (int cell = 0; cell < 42; ++cell) {
        const Day day = view.dayAt(cell);
        if (dayIsBold(day)) {
            text += u" " + isoDate(day);
            any = true;
        }
    }
    if (!any) {
        text += u" none";
    }
    return text;
}

void registerMonthCalendar() {
    registerControlClass<MonthCalendar>(MONTHCAL_CLASSW, CS_DBLCLKS);
}

} // namespace controls
