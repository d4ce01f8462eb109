// The week view's content window ("DWWEEKCAL"): seven stacked day rows, each with its day label,
// a free-time bar and three lines of that day's entries. It loads the days from the store, paints
// them (week_grid_paint.cpp) and answers the stylus and the keys (week_grid_input.cpp); it moves
// through the weeks only through the view's DateNavigator.
#pragma once

#include <array>

#include <windows.h>
#include <winlib/window.h>

#include "app/date_navigator.h"
#include "views/item_menu.h"
#include "views/week/day_row.h"
#include "winlib/gdi.h"

struct AppSettings;
class PimSession;

class WeekGrid : public winlib::WindowImpl<WeekGrid> {
public:
    static constexpr int DayCount = 7;

    // Both must outlive the grid.
    WeekGrid(const AppSettings& settings, PimSession& session);
    ~WeekGrid() override;

    static winlib::WindowClass& windowClass();
    bool processMessage(winlib::Message& message) override;

    // Set before the window is created.
    void setNavigator(DateNavigator* navigator) { navigator_ = navigator; }

    // One day query per row from the navigator's current date, the selection cleared, then a full
    // repaint. Each row keeps its first visible entry, lowered where its new list is shorter.
    void reload();

    DWORD selectedOid() const { return selectedOid_; }
    int selectedDay() const { return selectedDay_; }
    const DayRow& row(int index) const { return rows_[static_cast<std::size_t>(index)]; }

private:
    LRESULT onCreate(UINT, WPARAM, LPARAM);
    LRESULT onDestroy(UINT, WPARAM, LPARAM);
    LRESULT onEraseBackground(UINT, WPARAM wParam, LPARAM);
    LRESULT onPaint(UINT, WPARAM, LPARAM);
    LRESULT onLButtonDown(UINT, WPARAM, LPARAM lParam);
    LRESULT onKeyDown(UINT, WPARAM wParam, LPARAM);
    void onNewAppointment(WORD, WORD, HWND);
    void onDelete(WORD, WORD, HWND);

    // Painting (week_grid_paint.cpp).
    void paint(HDC dc);
    void paintEntries(HDC dc, DayRow& row, RECT line, int lineHeight, bool hideFreeTime, COLORREF background);
    // Draws the arrow at the line's right end; returns where it begins (the line's end without one).
    int paintArrow(HDC dc, WORD bitmap, const RECT& line);

    // Input (week_grid_input.cpp). The hit entry's oid, or 0 when the point hit none.
    DWORD hitTest(POINT point);
    void clearSelection();
    // The shown week's first day moved to the selected row.
    SYSTEMTIME selectedRowDate() const;

    const AppSettings& settings_;
    PimSession& session_;
    DateNavigator* navigator_ = nullptr;
    DWORD selectedOid_ = 0;
    AppointmentEntry* selectedEntry_ = nullptr; // inside one row's list, not owned
    int selectedDay_ = -1;
    std::array<DayRow, DayCount> rows_;
    winlib::OwnedFont entryFont_;
    winlib::OwnedFont labelFont_;
    // Opened by tap-and-hold; it remembers the item it was opened for, which Delete acts on.
    ItemMenu menu_;
};
