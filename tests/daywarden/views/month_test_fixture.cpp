/*
 * Puts a month view into the test's frame window, feeds it store changes and reads back what it
 * shows. showView comes first: it makes the view that the reading and pointing methods use, and
 * returns once the calendar's worker has had time to deliver the bold days. Points are found by
 * asking the calendar and the list themselves and are returned in screen coordinates, ready for a
 * tap. Handlers are hung on the frame window, which receives the notifications.
 */
#include "month_test_fixture.h"

#include <cstdio>

#include <commctrl.h>

#include "controls/control.h"

// Pads month and day, so 7 January 2003 becomes "2003-01-07", the form in which the tests name
// bold days.
std::string isoDay(const SYSTEMTIME& d) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.wYear, d.wMonth, d.wDay);
    return text;
}

std::vector<SYSTEMTIME> MonthViewTest::editedStarts() {
    std::vector<SYSTEMTIME> starts;
    for (const EditedItem& item : edited())
        if (item.appointment)
            starts.push_back(item.start);
    return starts;
}

MonthViewTest::MonthViewTest()
    : ViewTest(support::makeTime(2003, 1, 31, 10, 0), "month-test-store.db",
               support::Reminders::AsTheStoreSets, ICC_DATE_CLASSES | ICC_LISTVIEW_CLASSES) {}

void MonthViewTest::TearDown() {
    // The view goes first, since it was built on the settings, the session and the frame of the
    // base fixture.
    view.reset();
    ViewTest::TearDown();
}

void MonthViewTest::showView(const SYSTEMTIME& date) {
    // The old view is destroyed before the next is created, so the frame does not hold two at
    // once.
    view.reset();
    view = std::make_unique<MonthView>(settings, session);
    view->setDate(date);
    view->create(frame, frameFont);
    view->refresh(RefreshAll);
    // The main frame draws the view's separator on its own paint.
    frameWindow.paint = [this](HDC dc) { view->paintSeparator(dc); };
    InvalidateRect(frame, nullptr, TRUE);
    waitForBoldDays();
}

void MonthViewTest::waitForBoldDays() {
    // The request is posted first; the worker's delivery is answered inside the wait.
    settle();
    // Without a thread there is nothing to wait for. The wait ends after ten seconds at the
    // latest, and running out is not reported here.
    if (view && view->calendar().worker().hasThread())
        WaitForSingleObject(view->calendar().worker().thread(), 10000);
    settle();
}

void MonthViewTest::onStoreChange(std::function<void()> handler) {
    // An empty handler clears the hook instead of being wrapped, because calling an empty
    // std::function throws.
    if (handler)
        frameWindow.storeChanged = [handler = std::move(handler)](CENOTIFICATION*) { handler(); };
    else
        frameWindow.storeChanged = nullptr;
}

void MonthViewTest::onNotification(std::function<void(const NMHDR&)> handler) {
    frameWindow.notified = std::move(handler);
}

std::string MonthViewTest::calendarState() {
    const std::u16string line = controls::describeControl(view->calendar().window());
    // Narrows character by character, which is right only for ASCII text.
    return std::string(line.begin(), line.end());
}

std::string MonthViewTest::boldDays() {
    const std::string state = calendarState();
    const std::size_t at = state.find("bold ");
    // Without the marker the whole state is returned, so a failed comparison shows what the
    // calendar said.
    if (at == std::string::npos)
        return state;
    // Skips the five characters of "bold " and takes the rest, so "bold 2003-01-31\n" gives
    // "2003-01-31" once the tail is trimmed.
    std::string days = state.substr(at + 5);
    while (!days.empty() && (days.back() == '\n' || days.back() == ' '))
        days.pop_back();
    return days;
}

SYSTEMTIME MonthViewTest::calendarSelection() {
    SYSTEMTIME selected{};
    view->calendar().send(MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&selected));
    return selected;
}

POINT MonthViewTest::dayPoint(const SYSTEMTIME& day) {
    HWND calendar = view->calendar().window();
    RECT client{};
    GetClientRect(calendar, &client);
    // The visible grid lies below the date bar that covers the calendar's title row.
    for (int y = MonthDateBar::Height + 1; y < client.bottom; y += 2) {
        for (int x = 1; x < client.right; x += 2) {
            MCHITTESTINFO hit{};
            hit.cbSize = sizeof hit;
            hit.pt = POINT{x, y};
            const auto part =
                static_cast<UINT>(view->calendar().send(MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
            // Days of the neighbouring months count too, as the January grid can also show 1
            // February.
            if ((part == MCHT_CALENDARDATE || part == MCHT_CALENDARDATEPREV ||
                 part == MCHT_CALENDARDATENEXT) &&
                hit.st.wYear == day.wYear && hit.st.wMonth == day.wMonth && hit.st.wDay == day.wDay) {
                // The scan meets a cell at its upper left, so three pixels more each way move the
                // tap off the edge.
                POINT p{x + 3, y + 3};
                ClientToScreen(calendar, &p);
                return p;
            }
        }
    }
    // Marks the test as failed but lets it run on, with the point 0,0.
    ADD_FAILURE() << isoDay(day) << " is not in the calendar's grid";
    return POINT{};
}

POINT MonthViewTest::rowPoint(int row, int x) {
    RECT r{};
    r.left = LVIR_BOUNDS;
    view->dayList().send(LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    // A negative x stands for the middle of the row.
    POINT p{x < 0 ? (r.left + r.right) / 2 : x, (r.top + r.bottom) / 2};
    ClientToScreen(view->dayList().window(), &p);
    return p;
}

std::vector<std::u16string> MonthViewTest::rowTexts() {
    std::vector<std::u16string> texts;
    for (int i = 0; i < view->dayList().rowCount(); ++i)
        texts.push_back(view->dayList().entry(i)->text);
    return texts;
}
