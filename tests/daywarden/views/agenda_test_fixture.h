// The agenda view on a temporary device with the en_US locale, a frozen clock (Wednesday 3 March
// 2004, 10:00) and a store filled through its own interfaces, in the suite's frame (view_test.h),
// which reloads the view when the store reports a change of its appointments or tasks.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "pim/database_watcher.h"
#include "view_test.h"
#include "views/agenda/agenda_view.h"

using AgendaEdit = EditedItem;

class AgendaViewTest : public ViewTest {
protected:
    AgendaViewTest();
    void SetUp() override;
    void TearDown() override;

    // The frozen day, 3 March 2004, moved by whole days, at the given time.
    static SYSTEMTIME day(int offset, WORD hour = 0, WORD minute = 0);

    LONG addTask(const char16_t* subject, bool complete = false,
                 std::optional<SYSTEMTIME> due = std::nullopt);
    using StoreTest::addTask;

    // Builds the view as the frame does: construct, setDate, create, refresh.
    void showView(const SYSTEMTIME& date);

    // Holds at the point, chooses Delete and answers the question with the button `answer`
    // (IDYES, IDNO, IDCANCEL). Returns the dump with the question open, empty when none came.
    std::string deleteAnswering(POINT screen, UINT answer);
    // A list's client point on the screen, the centre of a row of a list.
    static POINT onScreen(HWND window, POINT client);
    static POINT rowCentre(HWND list, int row);
    static RECT windowRectInFrame(HWND window);
    static int rowCount(HWND list);
    // How many store notifications the frame has handled.
    int changesSeenByFrame() const { return frameWindow.changesSeen; }

    // The view the frame paints and reloads on the store's changes: none while a view is built.
    CalendarView* frameView = nullptr;
    std::unique_ptr<DatabaseWatcher> appointmentsWatcher;
    std::unique_ptr<DatabaseWatcher> tasksWatcher;
    std::unique_ptr<AgendaView> view;
};
