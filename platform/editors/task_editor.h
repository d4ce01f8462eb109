// The task editor: subject, priority, private, start and due dates (either may be left empty),
// reminder, categories, complete and notes.
#pragma once

#include "editors/category_field.h"
#include "editors/editor_dialog.h"
#include "pimstore.h"

namespace editors {

class TaskEditor : public EditorDialog {
public:
    // Borrows the item for the dialog's life.
    explicit TaskEditor(ITask* item) : item_(item) {}

    enum : WORD {
        kSubject = 1101,
        kPriority,
        kPrivate,
        kStartDate,
        kDueDate,
        kReminder,
        kReminderDate,
        kReminderTime,
        kCategories,
        kCategoryList,
        kComplete,
        kNotes,
    };

protected:
    void layOut(FormLayout& form) override;
    std::u16string caption() const override { return u"Tasks"; }
    void load() override;
    bool save() override;
    bool onCommand(WORD id, WORD code) override;

private:
    void showReminder();

    ITask* item_;
    CategoryField categories_{kCategories, kCategoryList};
};

} // namespace editors
