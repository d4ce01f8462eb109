// The agenda's task list: one row per task the task query keeps for the day, drawn by the pane with
// its completion box, priority icon, subject (struck through when completed, red when overdue) and
// the note and reminder icons. A tap on the box completes the task or not, on the priority icon
// shows the task's dates in a tip, anywhere else opens the task; tap-and-hold opens the task menu.
// Each row's item data is a TaskEntry the row owns.
#pragma once

#include <commctrl.h>
#include <windows.h>
#include <winlib/window.h>

#include "views/agenda/tip_window.h"
#include "views/item_menu.h"
#include "winlib/gdi.h"

class PimSession;
struct AppSettings;
struct TaskEntry;

class TaskPane : public winlib::WindowImpl<TaskPane> {
public:
    static winlib::WindowClass& windowClass();

    TaskPane(PimSession& session, const AppSettings& settings)
        : session_(session), settings_(settings), menu_(session) {}

    // Sorts the rows in place by the current TSort order, redraw off meanwhile.
    void sortRows();
    // The same for a caller that has turned the redraw off itself.
    void sortRowsWithoutRedraw();

    const ItemMenu& menu() const { return menu_; }
    TipWindow& tip() { return tip_; }

    bool processMessage(winlib::Message& message) override;

private:
    LRESULT onCreate(UINT, WPARAM, LPARAM, bool& handled);
    LRESULT onCustomDraw(int, NMHDR* header);
    LRESULT onContextMenu(int, NMHDR* header);
    LRESULT onDeleteItem(int, NMHDR* header);
    LRESULT onTap(int, NMHDR* header);
    LRESULT onDelete(WORD, WORD, HWND);
    LRESULT onNewTask(WORD, WORD, HWND);

    void drawRow(NMLVCUSTOMDRAW& draw);
    void showTip(int row, const TaskEntry& task);

    PimSession& session_;
    const AppSettings& settings_;
    winlib::OwnedFont completedFont_;
    ItemMenu menu_;
    TipWindow tip_;
};
