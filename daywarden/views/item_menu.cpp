#include "views/item_menu.h"

#include "core/reg_key.h"
#include "pim/pim_session.h"
#include "pim/task_entry.h"
#include "views/item_menu_strings.h"

namespace {

// A pop-up menu destroyed, with its sub-menus, on every path out.
class OwnedMenu {
public:
    OwnedMenu() : menu_(CreatePopupMenu()) {}
    ~OwnedMenu() {
        if (menu_ != nullptr)
            DestroyMenu(menu_);
    }
    OwnedMenu(const OwnedMenu&) = delete;
    OwnedMenu& operator=(const OwnedMenu&) = delete;
    HMENU get() const { return menu_; }
    // Hands the menu over to a parent menu, which destroys it with itself.
    HMENU release() {
        // Clearing menu_ keeps the destructor from destroying a menu that now belongs to its
        // parent.
        HMENU menu = menu_;
        menu_ = nullptr;
        return menu;
    }

private:
    HMENU menu_;
};

// One move entry: the string number of its format text, the number put into that text, and the
// distance in minutes kept as the entry's item data.
struct Move {
    UINT text;
    int number;
    ULONG_PTR minutes;
};

constexpr Move TimedMoves[] = {{IDS_MINUTES, 30, 30}, {IDS_HOUR, 1, 60}, {IDS_HOURS, 2, 120}};
// With the three timed moves this makes seven entries, numbered 1900 to 1906, which stays inside
// the range ending at ID_ITEM_MOVE_LAST.
constexpr Move DayMoves[] = {
    {IDS_DAY, 1, 1440}, {IDS_DAYS, 2, 2880}, {IDS_DAYS, 3, 4320}, {IDS_WEEK, 1, 10080}};

// The length of a registry name or text buffer: 260 characters, 520 bytes.
constexpr DWORD NameCharacters = 260;

void appendText(HMENU menu, UINT id, const std::u16string& text) {
    AppendMenuW(menu, MF_STRING, id, text.c_str());
}

void appendMove(HMENU menu, UINT id, const Move& move) {
    WCHAR text[128] = {};
    wsprintfW(text, loadViewString(move.text).c_str(), move.number);
    AppendMenuW(menu, MF_STRING, id, text);
    // AppendMenuW takes no item data for a string entry, so the minutes are attached in a second
    // call that finds the entry by its command.
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_DATA;
    item.dwItemData = move.minutes;
    SetMenuItemInfoW(menu, id, FALSE, &item);
}

// Where an appointment goes when the chosen move entry is taken: its item data, in minutes.
UINT minutesOf(HMENU menu, UINT command) {
    MENUITEMINFOW item{};
    item.cbSize = sizeof item;
    item.fMask = MIIM_DATA;
    if (!GetMenuItemInfoW(menu, command, FALSE, &item))
        return 0;
    return static_cast<UINT>(item.dwItemData);
}

} // namespace

void ItemMenu::appendAddIns(HMENU menu, const WCHAR* key) {
    // Cleared before the key is opened, so a missing key leaves no libraries from an earlier menu
    // behind.
    addInLibraries_.clear();
    RegKey addIns;
    if (addIns.open(HKEY_LOCAL_MACHINE, key) != ERROR_SUCCESS)
        return;
    constexpr std::size_t Capacity = ID_ITEM_ADDIN_LAST - ID_ITEM_ADDIN_FIRST + 1;
    WCHAR name[NameCharacters + 1] = {};
    for (DWORD index = 0; addIns.enumSubkey(index, name, NameCharacters + 1) != ERROR_NO_MORE_ITEMS;
         ++index) {
        // The commands have room for 100 add-ins; further ones get no entry.
        if (addInLibraries_.size() == Capacity)
            break;
        // Both add-in keys are far shorter than 260 characters, so the key, a backslash and a name
        // of up to 260 characters fit.
        WCHAR path[2 * NameCharacters + 2] = {};
        wsprintfW(path, u"%s\\%s", key, name);
        RegKey addIn;
        // A subkey that cannot be opened uses up no command number, which keeps the numbers in
        // step with addInLibraries_.
        if (addIn.open(HKEY_LOCAL_MACHINE, path) != ERROR_SUCCESS)
            continue;
        WCHAR text[NameCharacters] = {};
        WCHAR library[NameCharacters] = {};
        addIn.readString(u"Menu", text, sizeof text);
        addIn.readString(u"DLL", library, sizeof library);
        addInLibraries_.emplace_back(library);
        // The library was added just before, so size() - 1 is its index: the first entry gets 1950
        // and the third 1952. callAddIn reverses this by subtracting 1950.
        AppendMenuW(menu, MF_STRING, ID_ITEM_ADDIN_FIRST + addInLibraries_.size() - 1, text);
    }
}

void ItemMenu::callAddIn(HWND owner, UINT command, int kind) {
    // The subtraction is unsigned, so a command below 1950 would wrap to a huge position and fail
    // the same range test as one that is too high.
    const std::size_t position = command - ID_ITEM_ADDIN_FIRST;
    if (position >= addInLibraries_.size())
        return;
    HMODULE library = LoadLibraryW(addInLibraries_[position].c_str());
    if (library == nullptr)
        return;
    FARPROC address = GetProcAddressW(library, u"CePimCommand");
    if (address != nullptr) {
        // FARPROC stands for any export; the add-in contract fixes this one's type.
        auto command = reinterpret_cast<CePimCommandFunction>(reinterpret_cast<void (*)()>(address));
        // The array lives on the stack, so the add-in can use the pointer only during the call.
        DWORD oids[1] = {itemOid_};
        command(owner, kind, 1, oids, nullptr);
    }
    // Balances LoadLibraryW whether or not the export was found.
    FreeLibrary(library);
}

UINT ItemMenu::trackItemMenu(HMENU menu, HWND owner, POINT screenPoint, int kind, HMENU subMenu,
                             UINT subTitle) {
    const bool appointments = kind == AppointmentItems;
    appendText(menu, appointments ? ID_ITEM_NEW_APPOINTMENT : ID_ITEM_NEW_TASK,
               loadViewString(appointments ? IDS_NEW_APPOINTMENT_ITEM : IDS_NEW_TASK_ITEM));
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    appendAddIns(menu, appointments ? CalendarAddInsKey : TasksAddInsKey);
    const std::u16string title = loadViewString(subTitle);
    // From here the menu owns subMenu and destroys it with itself; the callers have already
    // released it from their OwnedMenu.
    AppendMenuW(menu, MF_POPUP | MF_STRING, reinterpret_cast<UINT_PTR>(subMenu), title.c_str());
    appendText(menu, ID_ITEM_DELETE, loadViewString(IDS_DELETE_ITEM));
    AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
    appendText(menu, ID_ITEM_BEAM, loadViewString(IDS_BEAM_ITEM));

    // TPM_RETURNCMD makes the call return the chosen command instead of posting it to the owner; 0
    // means that nothing was chosen or the call failed.
    const UINT command = static_cast<UINT>(
        TrackPopupMenuEx(menu, TPM_RETURNCMD, screenPoint.x, screenPoint.y, owner, nullptr));
    if (command >= ID_ITEM_ADDIN_FIRST && command <= ID_ITEM_ADDIN_LAST) {
        callAddIn(owner, command, kind);
        // The add-in has already run, and 0 makes giveBack post nothing.
        return 0;
    }
    return command;
}

void ItemMenu::giveBack(HWND owner, UINT command) {
    // Posting lets this menu code finish before the owner handles the command. The zero high word
    // is what a menu choice carries in WM_COMMAND.
    if (command != 0)
        PostMessageW(owner, WM_COMMAND, MAKEWPARAM(command, 0), 0);
}

void ItemMenu::showAppointmentMenu(HWND owner, POINT screenPoint, DWORD oid, int rowIndex, bool allDay) {
    // Set before tracking, because callAddIn reads itemOid_ and the owner reads both values when a
    // posted command arrives.
    itemOid_ = oid;
    itemIndex_ = rowIndex;

    OwnedMenu moves;
    UINT id = ID_ITEM_MOVE_FIRST;
    if (!allDay) {
        for (const Move& move : TimedMoves)
            appendMove(moves.get(), id++, move);
    }
    for (const Move& move : DayMoves)
        appendMove(moves.get(), id++, move);
    // release() below empties the wrapper, so the handle is kept here for reading the chosen
    // entry's minutes.
    HMENU moveMenu = moves.get();

    // The menu, and with it the moves' item data, lasts until the choice is carried out.
    OwnedMenu menu;
    const UINT command = trackItemMenu(menu.get(), owner, screenPoint, AppointmentItems, moves.release(),
                                       IDS_MOVE_APPOINTMENT_BY);
    // The minutes come from the item data because a number alone is ambiguous: 1902 is two hours
    // (120) in a timed appointment's menu but three days (4320) in an all-day event's.
    if (command == ID_ITEM_BEAM)
        session_.beamAppointment(itemOid_);
    else if (command >= ID_ITEM_MOVE_FIRST && command <= ID_ITEM_MOVE_LAST)
        session_.moveAppointment(itemOid_, minutesOf(moveMenu, command));
    else
        giveBack(owner, command);
}

void ItemMenu::showTaskMenu(HWND owner, POINT screenPoint, DWORD oid, int rowIndex, const TaskEntry& task) {
    itemOid_ = oid;
    itemIndex_ = rowIndex;

    OwnedMenu priorities;
    appendText(priorities.get(), ID_ITEM_PRIORITY_HIGH, loadViewString(IDS_HIGH));
    appendText(priorities.get(), ID_ITEM_PRIORITY_NORMAL, loadViewString(IDS_NORMAL));
    appendText(priorities.get(), ID_ITEM_PRIORITY_LOW, loadViewString(IDS_LOW));
    const UINT marked = task.priority == 2   ? ID_ITEM_PRIORITY_HIGH
                        : task.priority == 1 ? ID_ITEM_PRIORITY_NORMAL
                                             : ID_ITEM_PRIORITY_LOW;
    CheckMenuRadioItem(priorities.get(), ID_ITEM_PRIORITY_HIGH, ID_ITEM_PRIORITY_LOW, marked, MF_BYCOMMAND);

    OwnedMenu menu;
    const UINT command =
        trackItemMenu(menu.get(), owner, screenPoint, TaskItems, priorities.release(), IDS_PRIORITY);
    if (command == ID_ITEM_BEAM)
        session_.beamTask(itemOid_);
    else if (command >= ID_ITEM_PRIORITY_HIGH && command <= ID_ITEM_PRIORITY_LOW)
        session_.setTaskImportance(itemOid_, static_cast<LONG>(ID_ITEM_PRIORITY_LOW - command));
    else
        giveBack(owner, command);
}
