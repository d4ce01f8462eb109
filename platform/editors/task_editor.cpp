/*
 * Moves a task between its ITask item and the dialog's controls. load fills the controls and ends
 * by matching the reminder fields to their check box, which onCommand repeats at each click. save
 * first reads and checks the dates, then writes the item field by field and stores it, so a
 * refused date leaves the item as it was. A blank start or due field and the value noDate stand
 * for each other in both directions.
 */
#include "editors/task_editor.h"

#include "editors/date_fields.h"
#include "editors/field_text.h"

namespace editors {
namespace {

// In the order of the store's importance values.
constexpr const char16_t* kPriorities[] = {u"Low", u"Normal", u"High"};

// Presetting noDate makes a getter that succeeds without writing count as no date; a failure, or a
// value at or past noDate, gives nullopt too.
std::optional<poom::LocalSeconds> dateOf(ITask* item, HRESULT (ITask::*getter)(DATE*)) {
    DATE date = poom::noDate;
    if (FAILED((item->*getter)(&date)) || date >= poom::noDate) {
        return std::nullopt;
    }
    return poom::secondsFromDate(date);
}

bool isBlank(const std::u16string& text) {
    return text.find_first_not_of(u" \t") == std::u16string::npos;
}

} // namespace

void TaskEditor::layOut(FormLayout& form) {
    // The field column is 112 units wide (160 - 45 - 3). The first half takes 60, a gap of 2 puts
    // secondX at 107, and the remaining 50 end at 157, leaving the right margin of 3.
    constexpr short half = 60;
    constexpr short secondX = kFieldX + half + 2;
    constexpr short secondWidth = kFieldWidth - half - 2;
    short y = form.row(u"Subject:");
    form.edit(kSubject, kFieldX, y, kFieldWidth);
    y = form.row(u"Priority:");
    form.list(kPriority, kFieldX, y, half, 45).check(kPrivate, u"Private", secondX, y, secondWidth);
    y = form.row(u"Starts:");
    form.edit(kStartDate, kFieldX, y, half).text(u"(blank: none)", secondX, y + 2, secondWidth);
    y = form.row(u"Due:");
    form.edit(kDueDate, kFieldX, y, half).text(u"(blank: none)", secondX, y + 2, secondWidth);
    y = form.row(u"Reminder:");
    // The box has no text because the row's label names it. The date starts 14 units in and is 46
    // wide, so it ends at 105 like the date fields above.
    form.check(kReminder, u"", kFieldX, y, 12)
        .edit(kReminderDate, kFieldX + 14, y, half - 14)
        .edit(kReminderTime, secondX, y, secondWidth);
    y = form.row(u"Categories:");
    form.edit(kCategories, kFieldX, y, 70).list(kCategoryList, kFieldX + 72, y, kFieldWidth - 72);
    y = form.row();
    form.check(kComplete, u"Complete", kFieldX, y, kFieldWidth);
    y = form.row(u"Notes:");
    // The notes take what height is left above a margin of 3: a row at y = 94 gives 164 - 94 - 3 =
    // 67 units.
    form.edit(kNotes, kFieldX, y, kFieldWidth, ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL,
              static_cast<short>(kFormHeight - y - 3));
}

void TaskEditor::load() {
    HWND d = dialog();
    setItemText(d, kSubject, readText(item_, &ITask::get_Subject));
    setItemText(d, kNotes, readText(item_, &ITask::get_Body));
    for (const char16_t* name : kPriorities) {
        SendDlgItemMessageW(d, kPriority, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    }
    // The importance serves directly as the index into the list filled above, so a value outside
    // Low to High falls back to Normal, as does a getter that writes nothing.
    LONG importance = olImportanceNormal;
    item_->get_Importance(&importance);
    if (importance < olImportanceLow || importance > olImportanceHigh) {
        importance = olImportanceNormal;
    }
    SendDlgItemMessageW(d, kPriority, CB_SETCURSEL, static_cast<WPARAM>(importance), 0);
    LONG sensitivity = olNormal;
    item_->get_Sensitivity(&sensitivity);
    setChecked(d, kPrivate, sensitivity == olPrivate);
    if (auto start = dateOf(item_, &ITask::get_StartDate)) {
        setItemText(d, kStartDate, dateText(*start));
    }
    if (auto due = dateOf(item_, &ITask::get_DueDate)) {
        setItemText(d, kDueDate, dateText(*due));
    }
    VARIANT_BOOL reminder = VARIANT_FALSE;
    item_->get_ReminderSet(&reminder);
    setChecked(d, kReminder, reminder != VARIANT_FALSE);
    // Without a time of its own the reminder is offered for 8:00 on the due day, or today.
    poom::LocalSeconds at =
        dateOf(item_, &ITask::get_ReminderTime)
            .value_or(dateOf(item_, &ITask::get_DueDate).value_or(poom::startOfDay(poom::nowSeconds())) +
                      8 * 3600);
    // Both fields are filled even when the reminder is off, so ticking the box offers a usable
    // moment. Only the fallback has the 28,800 seconds (8 hours) added; a stored reminder time
    // appears unchanged.
    setItemText(d, kReminderDate, dateText(at));
    setItemText(d, kReminderTime, timeText(at));
    categories_.load(d, readText(item_, &ITask::get_Categories));
    VARIANT_BOOL complete = VARIANT_FALSE;
    item_->get_Complete(&complete);
    setChecked(d, kComplete, complete != VARIANT_FALSE);
    showReminder();
}

// Switching the reminder off only disables its fields. Their text stays and comes back into use if
// the box is ticked again.
void TaskEditor::showReminder() {
    bool on = isChecked(dialog(), kReminder);
    EnableWindow(GetDlgItem(dialog(), kReminderDate), on);
    EnableWindow(GetDlgItem(dialog(), kReminderTime), on);
}

bool TaskEditor::onCommand(WORD id, WORD code) {
    if (id == kReminder && code == BN_CLICKED) {
        showReminder();
        return true;
    }
    return categories_.onCommand(dialog(), id, code);
}

bool TaskEditor::save() {
    HWND d = dialog();
    std::optional<poom::LocalSeconds> start, due, reminderAt;
    std::u16string startText = itemText(d, kStartDate), dueText = itemText(d, kDueDate);
    // The assignment inside the condition runs only for a non-blank field. Blank text therefore
    // leaves start empty without an error, and an empty start is written as noDate below.
    if (!isBlank(startText) && !(start = parseDate(startText))) {
        refuse(kStartDate, u"The start date is not a date. Leave it empty for none. " + dateHint());
        return false;
    }
    if (!isBlank(dueText) && !(due = parseDate(dueText))) {
        refuse(kDueDate, u"The due date is not a date. Leave it empty for none. " + dateHint());
        return false;
    }
    // Both values are midnights, so a task may start and be due on the same day. With either one
    // missing there is nothing to compare.
    if (start && due && *due < *start) {
        refuse(kDueDate, u"The task is due before it starts.");
        return false;
    }
    bool reminder = isChecked(d, kReminder);
    if (reminder) {
        std::u16string date = itemText(d, kReminderDate);
        // The date is tried alone first because parseDateAndTime gives nullopt for a bad date as
        // well as a bad time; this way the focus lands on the right field.
        if (!parseDate(date)) {
            refuse(kReminderDate, u"The reminder's date is not a date. " + dateHint());
            return false;
        }
        if (!(reminderAt = parseDateAndTime(date, itemText(d, kReminderTime)))) {
            refuse(kReminderTime, u"The reminder's time is not a time. " + timeHint());
            return false;
        }
    }

    writeText(item_, &ITask::put_Subject, itemText(d, kSubject));
    writeText(item_, &ITask::put_Body, itemText(d, kNotes));
    writeText(item_, &ITask::put_Categories, categories_.text(d));
    // CB_GETCURSEL gives a negative value when nothing is selected, which is saved as Normal.
    auto priority = SendDlgItemMessageW(d, kPriority, CB_GETCURSEL, 0, 0);
    item_->put_Importance(priority >= 0 ? static_cast<LONG>(priority) : olImportanceNormal);
    item_->put_Sensitivity(isChecked(d, kPrivate) ? olPrivate : olNormal);
    item_->put_StartDate(start ? poom::dateFromSeconds(*start) : poom::noDate);
    item_->put_DueDate(due ? poom::dateFromSeconds(*due) : poom::noDate);
    item_->put_ReminderSet(reminder ? VARIANT_TRUE : VARIANT_FALSE);
    // reminderAt is set only while the box is ticked; otherwise the item's earlier reminder time
    // is not overwritten.
    if (reminderAt) {
        item_->put_ReminderTime(poom::dateFromSeconds(*reminderAt));
    }
    item_->put_Complete(isChecked(d, kComplete) ? VARIANT_TRUE : VARIANT_FALSE);
    if (FAILED(item_->Save())) {
        refuse(kSubject, u"The task could not be saved.");
        return false;
    }
    // Reached only after a successful Save, so categories from a failed attempt are not
    // remembered.
    categories_.remember(d);
    return true;
}

} // namespace editors
