/*
 * Shows the task filter settings as two radio buttons and four boxes and stores them again on
 * apply. Three boxes are bits of TaskOptions, and "show completed" is a bit of Flags that does not
 * depend on the radios. No separate setting records the radio choice: it follows from whether
 * TaskOptions is zero. The command handlers only keep radios and boxes in step on screen; nothing
 * reaches the settings before apply.
 */
#include "dialogs/task_filter_page.h"

#include "res/resource.h"

TaskFilterPage::TaskFilterPage(AppSettings& settings) : SheetPage(IDD_TASK_FILTER), settings_(settings) {}

bool TaskFilterPage::processMessage(winlib::Message& message) {
    static constexpr winlib::MessageMap map{
        winlib::chain<SheetPage>(),
        winlib::onCommandRange(IDC_DUE_BY_SELECTED, IDC_NO_DUE_DATE, &TaskFilterPage::onFilterBox),
        winlib::onCommand(IDC_SHOW_ALL_TASKS, &TaskFilterPage::onShowAll),
        winlib::onCommand(IDC_FILTER_TASKS, &TaskFilterPage::onFilterTasks),
    };
    return map.dispatch(*this, message);
}

void TaskFilterPage::load() {
    DWORD options = settings_.TaskOptions;
    // Any filter bit selects "Filter Tasks:". If that radio is confirmed with no box ticked, zero
    // is stored and the page next opens on "Show All Tasks".
    radio_ = options != 0 ? 1 : 0;
    dueBySelected_ = (options & AppSettings::DueBySelected) ? BST_CHECKED : BST_UNCHECKED;
    inProgress_ = (options & AppSettings::InProgress) ? BST_CHECKED : BST_UNCHECKED;
    noDueDate_ = (options & AppSettings::NoDueDate) ? BST_CHECKED : BST_UNCHECKED;
    showCompleted_ = (settings_.Flags & AppSettings::ShowCompleted) ? BST_CHECKED : BST_UNCHECKED;

    // The boxes stay enabled whichever radio is selected; only choosing a radio later changes that.
    CheckRadioButton(window(), IDC_SHOW_ALL_TASKS, IDC_FILTER_TASKS, IDC_SHOW_ALL_TASKS + radio_);
    CheckDlgButton(window(), IDC_DUE_BY_SELECTED, dueBySelected_);
    CheckDlgButton(window(), IDC_IN_PROGRESS, inProgress_);
    CheckDlgButton(window(), IDC_NO_DUE_DATE, noDueDate_);
    CheckDlgButton(window(), IDC_SHOW_COMPLETED, showCompleted_);
}

bool TaskFilterPage::apply() {
    radio_ = IsDlgButtonChecked(window(), IDC_SHOW_ALL_TASKS) == BST_CHECKED ? 0
             : IsDlgButtonChecked(window(), IDC_FILTER_TASKS) == BST_CHECKED ? 1
                                                                             : -1;
    showCompleted_ = IsDlgButtonChecked(window(), IDC_SHOW_COMPLETED);
    // The boxes are read even when they are disabled; whether their ticks count is decided below
    // by the radio.
    dueBySelected_ = IsDlgButtonChecked(window(), IDC_DUE_BY_SELECTED);
    inProgress_ = IsDlgButtonChecked(window(), IDC_IN_PROGRESS);
    noDueDate_ = IsDlgButtonChecked(window(), IDC_NO_DUE_DATE);

    if (showCompleted_ == BST_CHECKED) {
        settings_.Flags |= AppSettings::ShowCompleted;
    } else {
        // Flags holds other options too, BoldFont among them, so only this one bit is changed.
        settings_.Flags &= ~static_cast<DWORD>(AppSettings::ShowCompleted);
    }
    // Built from zero, so "Show All Tasks" drops every filter bit even if boxes are still ticked.
    // With filtering on and two boxes ticked, exactly those two bits are stored.
    DWORD options = 0;
    if (radio_ != 0) {
        options |= dueBySelected_ == BST_CHECKED ? static_cast<DWORD>(AppSettings::DueBySelected) : 0U;
        options |= inProgress_ == BST_CHECKED ? static_cast<DWORD>(AppSettings::InProgress) : 0U;
        options |= noDueDate_ == BST_CHECKED ? static_cast<DWORD>(AppSettings::NoDueDate) : 0U;
    }
    settings_.TaskOptions = options;
    return true;
}

void TaskFilterPage::onFilterBox(WORD, WORD, HWND) {
    // Ticking a filter means filtering; the box itself toggles by its own handling.
    CheckRadioButton(window(), IDC_SHOW_ALL_TASKS, IDC_FILTER_TASKS, IDC_FILTER_TASKS);
}

void TaskFilterPage::enableFilterBoxes(bool enable) {
    // Walks the same consecutive ids as the command range in the message map.
    for (int id = IDC_DUE_BY_SELECTED; id <= IDC_NO_DUE_DATE; ++id) {
        EnableWindow(GetDlgItem(window(), id), enable ? TRUE : FALSE);
    }
}
