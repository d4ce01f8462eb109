/*
 * Shows the category names in a check-box list and turns the ticks into a comma-separated filter
 * setting and back. load reads the names and ticks those the stored filter matches; apply gathers
 * the text of the ticked rows, joins it and stores it in the setting that kind_ selects. The
 * Select All and Clear All commands change only the list, so the settings stay as they were until
 * apply runs.
 */
#include "dialogs/categories_page.h"

#include <commctrl.h>

#include "core/list_column.h"
#include "dialogs/category_names.h"
#include "dialogs/full_screen_dialog.h"
#include "pim/category_filter.h"
#include "res/resource.h"

namespace {

// A row's state image: 1 unchecked, 2 checked.
constexpr int Unchecked = 1;
constexpr int Checked = 2;

void setRowChecked(HWND list, int row, bool checked) {
    LVITEMW item{};
    item.mask = LVIF_STATE;
    item.iItem = row;
    item.stateMask = LVIS_STATEIMAGEMASK;
    item.state = INDEXTOSTATEIMAGEMASK(checked ? Checked : Unchecked);
    SendMessageW(list, LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(&item));
}

// The state image index sits in bits 12 to 15, so a state of 0x2000 shifts down to 2, the checked
// image.
int rowStateImage(HWND list, int row) {
    auto state = static_cast<UINT>(SendMessageW(list, LVM_GETITEMSTATE, row, LVIS_STATEIMAGEMASK));
    return static_cast<int>((state & LVIS_STATEIMAGEMASK) >> 12);
}

// Returns at most 259 characters, the last place in the buffer being the terminator; a row that
// cannot be read gives an empty string.
std::u16string rowText(HWND list, int row) {
    WCHAR text[260] = {};
    LVITEMW item{};
    item.iSubItem = 0;
    item.pszText = text;
    item.cchTextMax = 260;
    SendMessageW(list, LVM_GETITEMTEXTW, row, reinterpret_cast<LPARAM>(&item));
    return text;
}

} // namespace

CategoriesPage::CategoriesPage(AppSettings& settings, int kind)
    : SheetPage(IDD_CATEGORIES), settings_(settings), kind_(kind) {}

bool CategoriesPage::processMessage(winlib::Message& message) {
    static constexpr winlib::MessageMap map{
        winlib::chain<SheetPage>(),
        winlib::onCommand(ID_SELECT_ALL, &CategoriesPage::onSelectAll),
        winlib::onCommand(ID_CLEAR_ALL, &CategoriesPage::onClearAll),
        winlib::on(WM_SIZE, &CategoriesPage::onSize),
    };
    return map.dispatch(*this, message);
}

void CategoriesPage::load() {
    menuBar_ = createDialogMenuBar(window(), IDR_CATEGORIES_BAR);

    HWND rows = list();
    // LVS_EX_CHECKBOXES makes the list supply the state images that setRowChecked and
    // rowStateImage work with.
    SendMessageW(rows, LVM_SETEXTENDEDLISTVIEWSTYLE, 0, LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES);
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Leaves room for a vertical scroll bar beside the column: a work area ending at 240 and a
    // 13-pixel bar give 227.
    addListColumn(rows, work.right - GetSystemMetrics(SM_CXVSCROLL));

    // An empty setting means no filtering; on the page that is every row unchecked, so the filter
    // starts from a name no category carries rather than from one that matches everything.
    CategoryFilter filter(u"<->");
    const std::u16string& text = kind_ == Tasks ? settings_.TFilter : settings_.AFilter;
    if ((kind_ == Appointments || kind_ == Tasks) && !text.empty()) {
        filter.assign(text.c_str());
    }

    std::vector<std::u16string> names;
    readCategoryNames(names);
    for (auto& name : names) {
        LVITEMW item{};
        item.mask = LVIF_TEXT;
        // The current count as index appends the row: with four rows present the new one asks for
        // index 4.
        item.iItem = static_cast<int>(SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0));
        item.pszText = name.data();
        auto row = static_cast<int>(SendMessageW(rows, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
        // The tick goes to the index the list returned, which can differ from the one asked for if
        // the list sorts its rows. A negative index means the insert failed and there is no row to
        // tick.
        if (row >= 0) {
            setRowChecked(rows, row, filter.matches(name.c_str()));
        }
    }
}

bool CategoriesPage::apply() {
    HWND rows = list();
    std::vector<std::u16string> chosen;
    auto count = static_cast<int>(SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        if (rowStateImage(rows, row) != Unchecked) {
            chosen.push_back(rowText(rows, row));
        }
    }
    // With no row ticked the text is empty, which load reads back as no filtering, so that choice
    // survives a round trip.
    std::u16string text = joinFilterText(chosen);
    if (kind_ == Tasks) {
        settings_.setTFilter(text.c_str());
    } else {
        settings_.setAFilter(text.c_str());
    }
    return true;
}

HWND CategoriesPage::list() const {
    return GetDlgItem(window(), IDC_LIST);
}

LRESULT CategoriesPage::onSize(UINT, WPARAM, LPARAM lParam) {
    // The list fills the whole page; WM_SIZE carries the new client width in the low word of
    // lParam and the height in the high word.
    MoveWindow(list(), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
    return 0;
}

void CategoriesPage::checkAll(bool checked) {
    HWND rows = list();
    auto count = static_cast<int>(SendMessageW(rows, LVM_GETITEMCOUNT, 0, 0));
    for (int row = 0; row < count; ++row) {
        setRowChecked(rows, row, checked);
    }
}
