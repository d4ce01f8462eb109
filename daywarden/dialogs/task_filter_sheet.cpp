/*
 * Puts the filter page and the categories page, set to tasks, on one sheet over the same settings.
 */
#include "dialogs/task_filter_sheet.h"

TaskFilterSheet::TaskFilterSheet(AppSettings& settings)
    : general_(settings), categories_(settings, CategoriesPage::Tasks) {
    addPage(general_);
    addPage(categories_);
}
