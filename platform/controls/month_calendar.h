// The month calendar ("SysMonthCal32"): one month at a time with its title and arrows, the weekday
// header and first day of the week from the locale, grey leading and trailing days, today marked,
// the today line, ISO week numbers, and bold days that the parent supplies on request.
#pragma once

#include <array>

#include "controls/month_grid.h"
#include "controls/text_control.h"
#include "winlib/gdi.h"

namespace controls {

class MonthCalendar : public TextControl {
public:
    MonthCalendar(HWND window, const CREATESTRUCTW& create);
    bool processMessage(winlib::Message& m) override;
    std::u16string describe() const override;

    static constexpr int kMonthsInView = 3; // the leading month, the month, the trailing month

private:
    MonthLayout layout() const;
    MonthMetrics metrics() const;
    MonthGrid grid() const;
    bool dayIsBold(const Day& day) const;

    // Shows the month of `day` and selects it; asks for day states when the months in view change.
    void select(const Day& day, bool notifySelChange);
    void showMonth(int year, int month);
    void requestDayStates();
    void notifySelection(UINT code);

    void paint(HDC dc, const RECT& area) override;
    void paintTitle(HDC dc, const MonthLayout& lay, HFONT font);
    void paintWeekdays(HDC dc, const MonthLayout& lay, const MonthGrid& view);
    void paintDays(HDC dc, const MonthLayout& lay, const MonthGrid& view, HFONT font, const Day& today);
    void paintWeekNumbers(HDC dc, const MonthLayout& lay, const MonthGrid& view);
    void paintTodayLine(HDC dc, const MonthLayout& lay, const Day& today);
    void fontChanged() override { boldFont_.reset(); }
    bool takesFocusOnTap() const override { return true; }

    LRESULT onPaint(UINT message, WPARAM wParam, LPARAM lParam);
    // Redraws and passes the message on to the default window procedure.
    LRESULT onRedrawAndPass(UINT, WPARAM, LPARAM, bool& handled);
    LRESULT onLButtonDown(UINT, WPARAM, LPARAM lParam);
    LRESULT onLButtonUp(UINT, WPARAM, LPARAM);
    LRESULT onKeyDown(UINT, WPARAM wParam, LPARAM);
    LRESULT onGetCurSel(UINT, WPARAM, LPARAM lParam);
    LRESULT onSetCurSel(UINT, WPARAM, LPARAM lParam);
    LRESULT onGetMinReqRect(UINT, WPARAM, LPARAM lParam);
    LRESULT onSetColour(UINT, WPARAM wParam, LPARAM lParam);
    LRESULT onSetDayState(UINT, WPARAM wParam, LPARAM lParam);
    LRESULT onGetMonthRange(UINT, WPARAM wParam, LPARAM lParam);
    LRESULT onSetToday(UINT, WPARAM, LPARAM lParam);
    LRESULT onGetToday(UINT, WPARAM, LPARAM lParam);
    LRESULT onSetFirstDayOfWeek(UINT, WPARAM, LPARAM lParam);
    LRESULT onHitTest(UINT, WPARAM, LPARAM lParam);

    Day selection_;
    Day today_;
    bool todaySet_ = false;
    int year_ = 0; // the month in view
    int month_ = 0;
    int firstDayOfWeek_ = -1; // -1: the locale's
    std::array<COLORREF, 6> colours_{};
    winlib::OwnedFont boldFont_;
    std::array<MONTHDAYSTATE, kMonthsInView> dayStates_{};
    Day requestedFor_{}; // the first day in view when the day states were last asked for
    bool dayPressed_ = false;
};

// Registers "SysMonthCal32".
void registerMonthCalendar();

} // namespace controls
