// The appointment editor: subject, location, start and end, all day, how it recurs, reminder,
// categories, private and notes.
#pragma once

#include "editors/category_field.h"
#include "editors/editor_dialog.h"
#include "pimstore.h"
#include "poom/local_time.h"

namespace editors {

// The choices of the Occurs list, in its order.
enum class Repeat { Once, Daily, Weekly, Monthly, Yearly, Kept };

// The Occurs list's texts for a series starting on `start`: "Every Tuesday", "Day 22 of every month"...
std::u16string repeatText(Repeat repeat, poom::LocalSeconds start);

class AppointmentEditor : public EditorDialog {
public:
    // Borrows the item for the dialog's life.
    explicit AppointmentEditor(IAppointment* item) : item_(item) {}

    enum : WORD {
        kSubject = 1001,
        kLocation,
        kStartDate,
        kStartTime,
        kEndDate,
        kEndTime,
        kAllDay,
        kOccurs,
        kReminder,
        kReminderMinutes,
        kCategories,
        kCategoryList,
        kPrivate,
        kNotes,
    };

protected:
    void layOut(FormLayout& form) override;
    std::u16string caption() const override { return u"Calendar"; }
    void load() override;
    bool save() override;
    bool onCommand(WORD id, WORD code) override;

private:
    void showTimes();
    void nameRepeats();
    bool writeRecurrence(poom::LocalSeconds start);

    IAppointment* item_;
    CategoryField categories_{kCategories, kCategoryList};
    Repeat loadedRepeat_ = Repeat::Once;
    poom::LocalSeconds loadedStart_ = 0;
    bool hasKept_ = false;
    bool occurrence_ = false;
    bool loaded_ = false; // the fields' own changes while they are filled are not the user's
};

} // namespace editors
