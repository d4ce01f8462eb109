// Tools > "Task Filter...": the task filter page and a categories page for the task filter
// (TFilter).
#pragma once

#include "core/app_settings.h"
#include "dialogs/categories_page.h"
#include "dialogs/daywarden_sheet.h"
#include "dialogs/task_filter_page.h"

class TaskFilterSheet : public DaywardenSheet {
public:
    explicit TaskFilterSheet(AppSettings& settings);

private:
    TaskFilterPage general_;
    CategoriesPage categories_;
};
