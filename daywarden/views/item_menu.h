// The pop-up menu of one appointment or task, opened by a tap-and-hold on it: a new item, the menu
// extensions other programs register for the calendar or the task screens ("add-ins"), moving the
// appointment by a fixed interval or setting the task's priority, Delete and Beam.
//
// Each list that offers the menu owns one ItemMenu. The menu carries out moves, priorities, beams
// and add-ins itself; New and Delete are posted back to the owner window as WM_COMMAND, which reads
// the row and the item from itemIndex() and itemOid().
#pragma once

#include <string>
#include <vector>

#include <windows.h>

class PimSession;
struct TaskEntry;

enum ItemMenuCommand : UINT {
    ID_ITEM_NEW_APPOINTMENT = 109,
    ID_ITEM_NEW_TASK = 40014,
    ID_ITEM_DELETE = 1110,
    ID_ITEM_BEAM = 111,
    ID_ITEM_MOVE_FIRST = 1900,
    ID_ITEM_MOVE_LAST = 1910,
    ID_ITEM_ADDIN_FIRST = 1950,
    ID_ITEM_ADDIN_LAST = 2049,
    ID_ITEM_PRIORITY_HIGH = 2110,
    ID_ITEM_PRIORITY_NORMAL = 2111,
    ID_ITEM_PRIORITY_LOW = 2112,
};

// The registry keys (HKEY_LOCAL_MACHINE) under which add-ins register, one subkey each with the
// string values "Menu" (the entry's text) and "DLL" (the library exporting CePimCommand).
inline constexpr const WCHAR* CalendarAddInsKey =
    u"SOFTWARE\\Microsoft\\PimApps\\PimExtensions\\Calendar\\AddIns";
inline constexpr const WCHAR* TasksAddInsKey = u"SOFTWARE\\Microsoft\\PimApps\\PimExtensions\\Tasks\\AddIns";

// What an add-in exports: called with the owner window, the kind (1 appointments, 2 tasks), the
// count of items (1), the items' object identifiers and a null pointer. The result is not used.
using CePimCommandFunction = LONG (*)(HWND owner, int kind, UINT count, DWORD* oids, void* reserved);

class ItemMenu {
public:
    static constexpr int AppointmentItems = 1;
    static constexpr int TaskItems = 2;

    // The session carries out the menu's store operations; it outlives the menu.
    explicit ItemMenu(PimSession& session) : session_(session) {}
    virtual ~ItemMenu() = default;
    ItemMenu(const ItemMenu&) = delete;
    ItemMenu& operator=(const ItemMenu&) = delete;

    // Builds the appointment menu at the screen point, tracks it and carries out the choice. From
    // an all-day event the moves by minutes and hours are left out.
    void showAppointmentMenu(HWND owner, POINT screenPoint, DWORD oid, int rowIndex, bool allDay);
    // The same for a task; the radio mark of the Priority sub-menu shows the task's priority.
    void showTaskMenu(HWND owner, POINT screenPoint, DWORD oid, int rowIndex, const TaskEntry& task);

    // The row (-1 from the week grid) and the item the last menu was opened on.
    int itemIndex() const { return itemIndex_; }
    DWORD itemOid() const { return itemOid_; }

private:
    // Appends one entry per add-in registered under the key, numbered from ID_ITEM_ADDIN_FIRST.
    void appendAddIns(HMENU menu, const WCHAR* key);
    void callAddIn(HWND owner, UINT command, int kind);
    // Fills the menu of an item of `kind` around its sub-menu (which the menu takes over): New,
    // the add-ins, the sub-menu under its title, Delete and Beam; tracks it and calls an add-in
    // chosen. Returns any other command chosen, or 0.
    UINT trackItemMenu(HMENU menu, HWND owner, POINT screenPoint, int kind, HMENU subMenu, UINT subTitle);
    // Posts a command the menu does not carry out itself (New, Delete) to the owner.
    void giveBack(HWND owner, UINT command);

    PimSession& session_;
    std::vector<std::u16string> addInLibraries_;
    int itemIndex_ = -1;
    DWORD itemOid_ = 0;
};
