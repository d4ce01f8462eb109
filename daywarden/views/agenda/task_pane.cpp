/*
 * Shows the day's tasks as fully custom-drawn rows and turns taps on them into session calls. Each
 * row's item data is a TaskEntry the row owns; drawing, sorting, hit handling and the menu all
 * work from that pointer, and onDeleteItem frees it when the row goes. A tap is sorted by the part
 * of the row it hit: icon, check box or the rest. The item menu remembers its task between
 * onContextMenu and the command that follows, so onDelete knows which one is meant.
 */
#include "views/agenda/task_pane.h"

#include <aygshell.h>
#include <commctrl.h>

#include <string>

#include "core/app_settings.h"
#include "core/fit_text_to_width.h"
#include "core/fonts.h"
#include "core/readable_text_colour.h"
#include "pim/compare_tasks.h"
#include "pim/pim_session.h"
#include "pim/program_strings.h"
#include "pim/task_entry.h"
#include "views/agenda/list_rows.h"
#include "views/item_menu_strings.h"
#include "views/row_background.h"
#include "winlib/gdi.h"

namespace {

constexpr COLORREF OverdueColour = RGB(255, 0, 0);

// LVM_SORTITEMS passes the two rows' item data, not their indexes, so the entries can be compared
// directly. The third value is the TSort setting given with the message.
int CALLBACK compareRows(LPARAM a, LPARAM b, LPARAM sortOrder) {
    return compareTasks(*reinterpret_cast<const TaskEntry*>(a), *reinterpret_cast<const TaskEntry*>(b),
                        static_cast<WORD>(sortOrder));
}

// The results are EntryImage indexes: priority 2 gives HighPriorityImage, 1 gives TaskImage and
// any other value LowPriorityImage.
int priorityImage(WORD priority) {
    return priority == 2 ? 4 : priority == 1 ? 1 : 5;
}

} // namespace

winlib::WindowClass& TaskPane::windowClass() {
    static winlib::WindowClass c{{.name = u"DWTASKPANE", .superclassOf = WC_LISTVIEWW}};
    return c;
}

bool TaskPane::processMessage(winlib::Message& message) {
    static constexpr winlib::MessageMap map{
        winlib::on(WM_CREATE, &TaskPane::onCreate),
        winlib::onCommand(ID_ITEM_DELETE, &TaskPane::onDelete),
        winlib::onCommand(ID_ITEM_NEW_TASK, &TaskPane::onNewTask),
        winlib::onReflectedNotify(NM_CUSTOMDRAW, &TaskPane::onCustomDraw),
        winlib::onReflectedNotify(GN_CONTEXTMENU, &TaskPane::onContextMenu),
        winlib::onReflectedNotify(LVN_DELETEITEM, &TaskPane::onDeleteItem),
        winlib::onReflectedNotify(NM_CLICK, &TaskPane::onTap),
        winlib::onReflectedNotify(NM_RETURN, &TaskPane::onTap),
        winlib::defaultReflection(),
    };
    return map.dispatch(*this, message);
}

LRESULT TaskPane::onCreate(UINT, WPARAM, LPARAM, bool& handled) {
    // The list view's own creation runs too.
    handled = false;
    completedFont_ = makeViewFont(settings_, true);
    // The tip is created under the pane's parent, which is why showTip converts its anchor to the
    // parent's coordinates.
    tip_.create(GetParent(window()), RECT{16, 100, 100, 130}, nullptr, WS_POPUP);
    return 0;
}

// For a list that is already on view. AgendaView::reloadTasks has redraw off itself and calls
// sortRowsWithoutRedraw instead, since this method turns redraw back on.
void TaskPane::sortRows() {
    send(WM_SETREDRAW, FALSE);
    sortRowsWithoutRedraw();
    send(WM_SETREDRAW, TRUE);
}

void TaskPane::sortRowsWithoutRedraw() {
    send(LVM_SORTITEMS, settings_.TSort, reinterpret_cast<LPARAM>(&compareRows));
}

LRESULT TaskPane::onCustomDraw(int, NMHDR* header) {
    auto* draw = reinterpret_cast<NMLVCUSTOMDRAW*>(header);
    if (draw->nmcd.dwDrawStage == CDDS_PREPAINT)
        return CDRF_NOTIFYITEMDRAW;
    if (draw->nmcd.dwDrawStage == CDDS_ITEMPREPAINT) {
        drawRow(*draw);
        // drawRow has painted the whole row; the list view's default drawing would go over it.
        return CDRF_SKIPDEFAULT;
    }
    return CDRF_DODEFAULT;
}

// Works inwards from both edges: check box and priority icon on the left, optional icons on the
// right, and the subject in what remains between them.
void TaskPane::drawRow(NMLVCUSTOMDRAW& draw) {
    const int row = static_cast<int>(draw.nmcd.dwItemSpec);
    const auto* task = rowEntry<TaskEntry>(window(), row);
    if (task == nullptr)
        return;
    HDC dc = draw.nmcd.hdc;
    winlib::SavedDC saved(dc);
    RECT r{};
    // Names the part wanted, the whole row; the message replaces it with the rectangle.
    r.left = LVIR_BOUNDS;
    send(LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));

    const UINT state = draw.nmcd.uItemState;
    const RowColours colours =
        paintRowBackground(dc, r, (state & CDIS_SELECTED) != 0, (state & CDIS_FOCUS) != 0,
                           RowColours{static_cast<COLORREF>(send(LVM_GETBKCOLOR)),
                                      static_cast<COLORREF>(send(LVM_GETTEXTCOLOR))});
    SetBkColor(dc, colours.background);
    // On the selection the overdue colour gives way where it would not read.
    const COLORREF wanted = task->overdue ? OverdueColour : colours.text;
    SetTextColor(dc, (state & CDIS_SELECTED) ? readableTextColour(wanted, colours.background, colours.text)
                                             : wanted);

    const int icon = GetSystemMetrics(SM_CXSMICON);
    r.left += 2;
    r.right -= 2;
    HIMAGELIST states = reinterpret_cast<HIMAGELIST>(send(LVM_GETIMAGELIST, LVSIL_STATE));
    HIMAGELIST images = reinterpret_cast<HIMAGELIST>(send(LVM_GETIMAGELIST, LVSIL_SMALL));
    ImageList_Draw(states, task->completed ? 1 : 0, dc, r.left, r.top, ILD_TRANSPARENT);
    r.left += icon;
    ImageList_Draw(images, priorityImage(task->priority), dc, r.left, r.top, ILD_TRANSPARENT);
    r.left += icon;

    // The optional icons stack leftwards from the edge. With 16 pixel icons and an edge at 238,
    // the note stands at 222, the reminder at 206, and the text ends at 206. Without a note the
    // reminder moves up to 222.
    int right = r.right;
    if ((settings_.Flags & AppSettings::NoteIcon) && task->hasNote) {
        right -= icon;
        ImageList_Draw(images, 3, dc, right, r.top + 1, ILD_TRANSPARENT);
    }
    if (task->reminderSet) {
        right -= icon;
        ImageList_Draw(images, 2, dc, right, r.top + 1, ILD_TRANSPARENT);
    }
    r.left += 2;
    r.right = right;

    // The font is chosen before the text is fitted, because the width depends on the font selected
    // in the device context. SavedDC puts the old font back.
    if (task->completed)
        SelectObject(dc, completedFont_.get());
    const std::u16string text = fitTextToWidth(dc, task->subject, r.right - r.left);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &r, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// heldRowEntry also selects and focuses the row before the menu opens. The result is 1 when a menu
// was shown and 0 when the point is on no row.
LRESULT TaskPane::onContextMenu(int, NMHDR* header) {
    const POINT at = reinterpret_cast<const NMRGINFO*>(header)->ptAction;
    int row = -1;
    const auto* task = heldRowEntry<TaskEntry>(window(), at, row);
    if (task == nullptr)
        return 0;
    menu_.showTaskMenu(window(), at, task->oid, row, *task);
    return 1;
}

// Runs for a single deleted row as well as for the rows removed by a reload, so entries must not
// be deleted anywhere else.
LRESULT TaskPane::onDeleteItem(int, NMHDR* header) {
    delete deletedEntry<TaskEntry>(header);
    return 0;
}

LRESULT TaskPane::onTap(int, NMHDR* header) {
    // NM_RETURN carries no point: the action key opens the focused task.
    POINT point{};
    int row = -1;
    // The label is the default part, so the action key falls through both tests below and opens
    // the task.
    UINT flags = LVHT_ONITEMLABEL;
    if (header->code == NM_RETURN) {
        row = nextRow(window(), -1, LVNI_FOCUSED);
    } else {
        const LVHITTESTINFO hit =
            hitTest(window(), reinterpret_cast<const NMITEMACTIVATE*>(header)->ptAction);
        row = hit.iItem;
        flags = hit.flags;
        point = hit.pt;
    }
    const auto* task = rowEntry<TaskEntry>(window(), row);
    if (task == nullptr)
        return 0;
    // Both special actions need a hit on their own part alone. A hit reported as LVHT_ONITEM,
    // which has the icon, label and state image bits together, fails both tests and opens the
    // task.
    if ((flags & LVHT_ONITEMICON) && !(flags & (LVHT_ONITEMLABEL | LVHT_ONITEMSTATEIMAGE)))
        showTip(row, *task);
    else if ((flags & LVHT_ONITEMSTATEIMAGE) && !(flags & (LVHT_ONITEMICON | LVHT_ONITEMLABEL)))
        session_.setTaskComplete(task->oid, !task->completed);
    else
        session_.openTask(task->oid);
    return 0;
}

// Shows the task's dates below its icon. The anchor is 26 pixels under the icon's top, so a top at
// 34 gives 60, still in list coordinates until it is mapped.
void TaskPane::showTip(int row, const TaskEntry& task) {
    RECT iconRect{};
    iconRect.left = LVIR_ICON;
    send(LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&iconRect));
    POINT anchor{iconRect.left, iconRect.top + 26};
    MapWindowPoints(window(), GetParent(window()), &anchor, 1);
    tip_.showAt(taskDatesText(task.startDate, task.dueDate), anchor);
}

// The No button is the default, so a stray Enter deletes nothing. The oid and the row index are
// the ones onContextMenu handed to the menu.
LRESULT TaskPane::onDelete(WORD, WORD, HWND) {
    const int answer = MessageBoxW(window(), loadViewString(IDS_DELETE_TASK).c_str(),
                                   programString(IDS_APP_TITLE), MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2);
    if (answer != IDYES)
        return 0;
    session_.deleteTask(menu_.itemOid());
    // Removing the row makes the list send LVN_DELETEITEM, and onDeleteItem then frees the entry.
    send(LVM_DELETEITEM, static_cast<WPARAM>(menu_.itemIndex()));
    return 0;
}

LRESULT TaskPane::onNewTask(WORD, WORD, HWND) {
    session_.newTask();
    return 0;
}
