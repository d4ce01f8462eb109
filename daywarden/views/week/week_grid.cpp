/*
 * Loads the seven rows from the store and keeps the selection and fonts that the painting and
 * input code share. A reload starts at the navigator's date, refills the rows day by day and
 * invalidates the window; the next paint computes the geometry that taps are tested against. The
 * selection points into a row's list, so it is cleared before the lists are emptied.
 */
#include "views/week/week_grid.h"

#include <algorithm>

#include "core/app_settings.h"
#include "core/dates.h"
#include "core/fill_solid.h"
#include "core/fonts.h"
#include "pim/pim_session.h"
#include "views/week/week_layout.h"

WeekGrid::WeekGrid(const AppSettings& settings, PimSession& session)
    : settings_(settings), session_(session), menu_(session) {}

WeekGrid::~WeekGrid() {
    // The window goes while the rows and fonts still exist, because its message handlers use them.
    if (window() != nullptr)
        destroy();
}

winlib::WindowClass& WeekGrid::windowClass() {
    static winlib::WindowClass c{{.name = u"DWWEEKCAL",
                                  .style = CS_HREDRAW | CS_VREDRAW,
                                  .background = winlib::systemColour(COLOR_WINDOW)}};
    return c;
}

bool WeekGrid::processMessage(winlib::Message& m) {
    static constexpr winlib::MessageMap map{
        winlib::on(WM_CREATE, &WeekGrid::onCreate),
        winlib::on(WM_DESTROY, &WeekGrid::onDestroy),
        winlib::on(WM_ERASEBKGND, &WeekGrid::onEraseBackground),
        winlib::on(WM_PAINT, &WeekGrid::onPaint),
        winlib::on(WM_LBUTTONDOWN, &WeekGrid::onLButtonDown),
        winlib::on(WM_KEYDOWN, &WeekGrid::onKeyDown),
        winlib::onCommand(ID_ITEM_NEW_APPOINTMENT, &WeekGrid::onNewAppointment),
        winlib::onCommand(ID_ITEM_DELETE, &WeekGrid::onDelete),
    };
    return map.dispatch(*this, m);
}

LRESULT WeekGrid::onCreate(UINT, WPARAM, LPARAM) {
    // The grid's fonts are its own, whatever the font settings of the other views say.
    labelFont_ = createTahoma(9, FW_BOLD);
    entryFont_ = createTahoma(7);
    return 0;
}

LRESULT WeekGrid::onDestroy(UINT, WPARAM, LPARAM) {
    clearSelection();
    for (DayRow& row : rows_)
        row.entries.clear();
    entryFont_.reset();
    labelFont_.reset();
    return 0;
}

LRESULT WeekGrid::onEraseBackground(UINT, WPARAM wParam, LPARAM) {
    HDC dc = reinterpret_cast<HDC>(wParam);
    RECT client;
    GetClientRect(window(), &client);
    // The colour comes from the settings, not from the class brush; returning 1 tells Windows that
    // the erasing is done.
    fillSolid(dc, client, settings_.backgroundColour());
    return 1;
}

void WeekGrid::reload() {
    SYSTEMTIME day{};
    if (navigator_ != nullptr)
        navigator_->currentDate(&day);
    // The entries the selection points into are about to go.
    clearSelection();
    for (DayRow& row : rows_) {
        row.entries.clear();
        // A failed query leaves the row empty; there is nothing to tell the user.
        session_.queryDay(day, row.entries);
        // With 5 entries the highest first line is 2, so a row scrolled to 4 falls back to 2; an
        // empty row goes to 0.
        row.firstVisible =
            std::min(row.firstVisible, week::maxFirstVisible(static_cast<int>(row.entries.size())));
        addDays(day, 1);
    }
    if (window() != nullptr)
        InvalidateRect(window(), nullptr, TRUE);
}

// selectedDay_ stays as it was, so a new appointment still lands on the row last hit.
void WeekGrid::clearSelection() {
    selectedOid_ = 0;
    selectedEntry_ = nullptr;
}

SYSTEMTIME WeekGrid::selectedRowDate() const {
    SYSTEMTIME day{};
    if (navigator_ != nullptr)
        navigator_->currentDate(&day);
    // Before the first hit selectedDay_ is -1, which counts here as the week's first day.
    addDays(day, std::max(selectedDay_, 0));
    return day;
}
