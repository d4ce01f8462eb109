/*
 * Runs a modal dialog that gathers tasks in a list control and writes them to the store only at
 * OK. The list is the sole holder of the pending tasks: a row's text is the subject and its image
 * index is the priority. That index starts as the combo box's selection in onAdd and becomes an
 * importance in onOk. onInitDialog has to come first, as it sets the menu bar and list handles
 * that the other handlers send to.
 */
#include "dialogs/fast_task_entry.h"

#include <aygshell.h>
#include <commctrl.h>
#include <winlib/gdi.h>
#include <winlib/module.h>

#include "core/list_column.h"
#include "core/wait_cursor.h"
#include "dialogs/full_screen_dialog.h"
#include "pim/pim_session.h"
#include "res/resource.h"

namespace {

// The priority icons in the order of the combo box's items: high, normal (the task icon), low.
constexpr UINT PriorityIcons[] = {IDI_HIGH_PRIORITY, IDI_TASK, IDI_LOW_PRIORITY};
// Same order as PriorityIcons, so that one index picks both a combo box string and its icon.
constexpr UINT PriorityStrings[] = {IDS_HIGH, IDS_NORMAL, IDS_LOW};
// Index of the normal entry in both arrays above.
constexpr int NormalPriority = 1;

} // namespace

// The two scales run in opposite directions: the high icon, image 0, gives importance 2, and the
// low icon, image 2, gives 0.
LONG importanceForPriorityImage(int image) {
    switch (image) {
    case 0:
        return 2;
    case 2:
        return 0;
    default:
        return 1;
    }
}

INT_PTR FastTaskEntry::run(HWND owner) {
    INT_PTR result = runModal(IDD_FAST_TASK_ENTRY, owner);
    // The modal run is over, so no control still draws with the font.
    font_.reset();
    return result;
}

bool FastTaskEntry::processMessage(winlib::Message& message) {
    static constexpr winlib::MessageMap map{
        winlib::on(WM_INITDIALOG, &FastTaskEntry::onInitDialog),
        winlib::onCommand(IDC_ADD_TASK, &FastTaskEntry::onAdd),
        winlib::onCommand(ID_DELETE_PENDING, &FastTaskEntry::onDelete),
        winlib::onCommand(IDC_TASK_PRIORITY, CBN_SELENDOK, &FastTaskEntry::onPriorityChosen),
        winlib::onCommand(IDOK, &FastTaskEntry::onOk),
        winlib::onNotify(NM_CLICK, &FastTaskEntry::onClick),
    };
    return map.dispatch(*this, message);
}

LRESULT FastTaskEntry::onInitDialog(UINT, WPARAM, LPARAM) {
    HINSTANCE instance = winlib::module().resourceInstance();
    menuBar_ = createDialogMenuBar(window(), IDR_FAST_TASK_BAR);
    font_.apply(window());

    pending_ = GetDlgItem(window(), IDC_LIST);
    winlib::OwnedImageList images(ImageList_Create(16, 16, ILC_MASK, 3, 0));
    for (UINT icon : PriorityIcons) {
        auto image = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(icon), IMAGE_ICON, 16, 16, 0));
        ImageList_AddIcon(images.get(), image);
        // The image list keeps its own copy of the icon, so the loaded one is destroyed here.
        if (image != nullptr) {
            DestroyIcon(image);
        }
    }
    // The list destroys the image list with itself; without a list it goes here.
    if (pending_ != nullptr) {
        SendMessageW(pending_, LVM_SETIMAGELIST, LVSIL_SMALL, reinterpret_cast<LPARAM>(images.release()));
    }
    addListColumn(pending_, widthBesideScrollBar(pending_));
    SendMessageW(pending_, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT);

    HWND priority = GetDlgItem(window(), IDC_TASK_PRIORITY);
    for (UINT id : PriorityStrings) {
        WCHAR text[32] = {};
        LoadStringW(instance, id, text, 32);
        SendMessageW(priority, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
    }
    SendMessageW(priority, CB_SETCURSEL, NormalPriority, 0);
    // Keeps typed text within the buffers of onAdd and onOk, which hold 259 characters and the
    // terminating zero.
    SendDlgItemMessageW(window(), IDC_TASK_SUBJECT, EM_LIMITTEXT, MaxSubject, 0);

    initFullScreenDialog(window());
    return 1;
}

void FastTaskEntry::onAdd(WORD, WORD, HWND) {
    WCHAR subject[MaxSubject + 1] = {};
    GetDlgItemTextW(window(), IDC_TASK_SUBJECT, subject, MaxSubject + 1);
    // The selection's index serves unchanged as the row's image: 0 high, 1 normal, 2 low.
    auto priority = static_cast<int>(SendDlgItemMessageW(window(), IDC_TASK_PRIORITY, CB_GETCURSEL, 0, 0));

    // An empty subject is added like any other; the list's own sort puts the row in text order.
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = static_cast<int>(SendMessageW(pending_, LVM_GETITEMCOUNT, 0, 0));
    item.pszText = subject;
    item.iImage = priority;
    SendMessageW(pending_, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));

    HWND edit = GetDlgItem(window(), IDC_TASK_SUBJECT);
    SetWindowTextW(edit, u"");
    SetFocus(edit);
}

void FastTaskEntry::onPriorityChosen(WORD, WORD, HWND) {
    // The priority is chosen for the task being typed: the typing goes on in the text field.
    SetFocus(GetDlgItem(window(), IDC_TASK_SUBJECT));
}

void FastTaskEntry::onDelete(WORD, WORD, HWND) {
    if (int row = selectedRow(); row >= 0) {
        SendMessageW(pending_, LVM_DELETEITEM, row, 0);
    }
    // The deleted row was the selected one, so the button stays off until a tap selects another.
    enableDelete(false);
}

LRESULT FastTaskEntry::onClick(int, NMHDR* header) {
    if (header->hwndFrom == pending_) {
        // A tap can also clear the selection, so the button follows what is selected now.
        enableDelete(selectedRow() >= 0);
    }
    return 0;
}

void FastTaskEntry::onOk(WORD, WORD, HWND) {
    {
        // The inner block ends the wait cursor before the dialog is closed.
        WaitCursor wait;
        auto count = static_cast<int>(SendMessageW(pending_, LVM_GETITEMCOUNT, 0, 0));
        for (int row = 0; row < count; ++row) {
            WCHAR subject[MaxSubject + 1] = {};
            LVITEMW item{};
            item.mask = LVIF_TEXT | LVIF_IMAGE;
            item.iItem = row;
            item.pszText = subject;
            // The size counts the terminating zero, so a subject of full length comes back whole.
            item.cchTextMax = MaxSubject + 1;
            SendMessageW(pending_, LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(&item));
            // A task the store refuses is lost, as the dialog has nowhere to report it.
            session_.createTask(subject, importanceForPriorityImage(item.iImage));
        }
    }
    end(IDOK);
}

int FastTaskEntry::selectedRow() const {
    // Starting from -1 searches from the first row; the result is -1 when none is selected, which
    // callers test as below 0.
    return static_cast<int>(SendMessageW(pending_, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), LVNI_SELECTED));
}

void FastTaskEntry::enableDelete(bool enable) const {
    SendMessageW(menuBar_, TB_ENABLEBUTTON, ID_DELETE_PENDING, MAKELONG(enable ? TRUE : FALSE, 0));
}
