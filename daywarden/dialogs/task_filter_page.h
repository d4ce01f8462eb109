// The task filter sheet's "General" page: show all tasks, or filter them by due date, progress and
// missing due date; and whether completed tasks are shown.
#pragma once

#include "core/app_settings.h"
#include "dialogs/sheet_page.h"

class TaskFilterPage : public SheetPage {
public:
    explicit TaskFilterPage(AppSettings& settings);

    bool processMessage(winlib::Message& message) override;

protected:
    void load() override;
    bool apply() override;

private:
    void onFilterBox(WORD, WORD, HWND);
    void onShowAll(WORD, WORD, HWND) { enableFilterBoxes(false); }
    void onFilterTasks(WORD, WORD, HWND) { enableFilterBoxes(true); }
    void enableFilterBoxes(bool enable);

    AppSettings& settings_;
    int radio_ = 0; // 0 "Show All Tasks", 1 "Filter Tasks:"
    UINT showCompleted_ = 0;
    UINT dueBySelected_ = 0;
    UINT inProgress_ = 0;
    UINT noDueDate_ = 0;
};
