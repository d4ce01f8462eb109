/*
 * Fills a dialog from an appointment and writes the user's changes back to it. load copies the
 * item into the fields and records the start and repeat choice it found; save checks the fields,
 * writes them to the item and hands the new start to writeRecurrence, which compares it with those
 * records to decide whether the pattern must change. A Repeat value doubles as an index into the
 * Occurs list, so the enum, kListed and the order in which load fills the list have to agree. In
 * between, onCommand keeps dependent fields in step.
 */
#include "editors/appointment_editor.h"

#include "editors/date_fields.h"
#include "editors/field_text.h"
#include "editors/number_field.h"
#include "poom/appointment.h"

namespace editors {
namespace {

// In the order of Repeat's values, so that a value cast to a number is the index of its entry:
// Weekly is 2 in both. Kept is left out because load adds it last, as entry 5, and just for items
// that need it.
constexpr Repeat kListed[] = {Repeat::Once, Repeat::Daily, Repeat::Weekly, Repeat::Monthly, Repeat::Yearly};

std::u16string picture(poom::LocalSeconds seconds, const WCHAR* format) {
    SYSTEMTIME time = poom::systemTimeFromSeconds(seconds);
    WCHAR text[64] = {};
    GetDateFormatW(LOCALE_SYSTEM_DEFAULT, 0, &time, format, text, 64);
    return text;
}

// Types with no entry of their own, such as the nth weekday of a month, become Kept, which
// writeRecurrence leaves untouched.
Repeat repeatOfType(LONG type) {
    switch (type) {
    case olRecursDaily:
        return Repeat::Daily;
    case olRecursWeekly:
        return Repeat::Weekly;
    case olRecursMonthly:
        return Repeat::Monthly;
    case olRecursYearly:
        return Repeat::Yearly;
    default:
        return Repeat::Kept;
    }
}

// The pattern, released at the end of the scope.
struct PatternRef {
    // Starts null so that a failed GetRecurrencePattern leaves nothing to release.
    IRecurrencePattern* pattern = nullptr;
    ~PatternRef() {
        if (pattern != nullptr) {
            pattern->Release();
        }
    }
};

} // namespace

// The wording depends on the start alone: for March 5, Monthly gives "Day 5 of every month" and
// Yearly gives "Every March 5".
std::u16string repeatText(Repeat repeat, poom::LocalSeconds start) {
    switch (repeat) {
    case Repeat::Once:
        return u"Once";
    case Repeat::Daily:
        return u"Every day";
    case Repeat::Weekly:
        return u"Every " + picture(start, u"dddd");
    case Repeat::Monthly:
        return u"Day " + picture(start, u"d") + u" of every month";
    case Repeat::Yearly:
        return u"Every " + picture(start, u"MMMM d");
    case Repeat::Kept:
        break;
    }
    return u"As it was set";
}

void AppointmentEditor::layOut(FormLayout& form) {
    short y = form.row(u"Subject:");
    form.edit(kSubject, kFieldX, y, kFieldWidth);
    y = form.row(u"Location:");
    form.edit(kLocation, kFieldX, y, kFieldWidth);
    constexpr short dateWidth = 60;
    constexpr short timeX = kFieldX + dateWidth + 2;
    constexpr short timeWidth = kFieldWidth - dateWidth - 2;
    y = form.row(u"Starts:");
    form.edit(kStartDate, kFieldX, y, dateWidth).edit(kStartTime, timeX, y, timeWidth);
    y = form.row(u"Ends:");
    form.edit(kEndDate, kFieldX, y, dateWidth).edit(kEndTime, timeX, y, timeWidth);
    y = form.row();
    form.check(kAllDay, u"All day", kFieldX, y, dateWidth).check(kPrivate, u"Private", timeX, y, timeWidth);
    y = form.row(u"Occurs:");
    form.list(kOccurs, kFieldX, y, kFieldWidth);
    y = form.row(u"Reminder:");
    form.check(kReminder, u"", kFieldX, y, 12)
        .edit(kReminderMinutes, kFieldX + 14, y, 28, ES_NUMBER)
        .text(u"minutes before", kFieldX + 45, y + 2, kFieldWidth - 45);
    y = form.row(u"Categories:");
    form.edit(kCategories, kFieldX, y, 70).list(kCategoryList, kFieldX + 72, y, kFieldWidth - 72);
    y = form.row(u"Notes:");
    // The notes take whatever height is left, so they must stay the last row, and a row added
    // above makes them shorter.
    form.edit(kNotes, kFieldX, y, kFieldWidth, ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL,
              static_cast<short>(kFormHeight - y - 3));
}

void AppointmentEditor::load() {
    HWND d = dialog();
    setItemText(d, kSubject, readText(item_, &IAppointment::get_Subject));
    setItemText(d, kLocation, readText(item_, &IAppointment::get_Location));
    setItemText(d, kNotes, readText(item_, &IAppointment::get_Body));

    DATE startDate = 0, endDate = 0;
    item_->get_Start(&startDate);
    item_->get_End(&endDate);
    // A start that cannot be converted counts as 0, which for a new item leads to the default time
    // below; such an end falls back to the start.
    poom::LocalSeconds start = poom::secondsFromDate(startDate).value_or(0);
    poom::LocalSeconds end = poom::secondsFromDate(endDate).value_or(start);
    LONG oid = 0;
    item_->get_Oid(&oid);
    // At 10:20 the division drops the minutes and gives 10 o'clock, so the start becomes 11:00 and
    // the end 12:00. At exactly 10:00 the start is 11:00 as well.
    if (oid == 0 && start <= 0) {
        // A new appointment that was given no time: the next whole hour, for an hour.
        start = (poom::nowSeconds() / 3600 + 1) * 3600;
        end = start + 3600;
    }
    VARIANT_BOOL allDay = VARIANT_FALSE;
    item_->get_AllDayEvent(&allDay);
    setChecked(d, kAllDay, allDay != VARIANT_FALSE);
    // An all-day event ends at the midnight after its last day; the user sees the last day.
    poom::LocalSeconds shownEnd = allDay != VARIANT_FALSE && end > start ? end - poom::secondsPerDay : end;
    // An all-day event on the 22nd runs from midnight of the 22nd to midnight of the 23rd, so the
    // 22nd is shown as its end; save adds the day back.
    setItemText(d, kStartDate, dateText(start));
    setItemText(d, kStartTime, timeText(start));
    setItemText(d, kEndDate, dateText(shownEnd));
    setItemText(d, kEndTime, timeText(end));
    // Taken after the default time is filled in, so that accepting the default does not count as
    // moving the appointment.
    loadedStart_ = start;

    VARIANT_BOOL recurring = VARIANT_FALSE;
    item_->get_IsRecurring(&recurring);
    loadedRepeat_ = Repeat::Once;
    if (recurring != VARIANT_FALSE) {
        PatternRef ref;
        LONG type = olRecursOnce;
        if (SUCCEEDED(item_->GetRecurrencePattern(&ref.pattern)) && ref.pattern != nullptr) {
            ref.pattern->get_RecurrenceType(&type);
            LONG interval = 1;
            ref.pattern->get_Interval(&interval);
            // The interval is looked at before the type: every second week is also of the weekly
            // type, but "Every Tuesday" would misstate it.
            loadedRepeat_ = interval > 1 ? Repeat::Kept : repeatOfType(type);
        }
    }
    for (Repeat r : kListed) {
        SendDlgItemMessageW(d, kOccurs, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(repeatText(r, start).c_str()));
    }
    hasKept_ = loadedRepeat_ == Repeat::Kept;
    if (hasKept_) {
        // A pattern the list cannot show (every other week, the last Friday) stays as it is
        // unless the user picks another.
        SendDlgItemMessageW(d, kOccurs, CB_ADDSTRING, 0,
                            reinterpret_cast<LPARAM>(repeatText(Repeat::Kept, start).c_str()));
    }
    // Kept is index 5, and that entry exists whenever Kept is the loaded value.
    SendDlgItemMessageW(d, kOccurs, CB_SETCURSEL, static_cast<WPARAM>(loadedRepeat_), 0);
    // One occurrence of a series is saved as a change of that day alone; the pattern is the series'.
    auto* own = dynamic_cast<poom::Appointment*>(item_);
    // An item that is not a poom::Appointment fails the cast and is treated as a whole
    // appointment.
    occurrence_ = own != nullptr && own->isOccurrence();
    EnableWindow(GetDlgItem(d, kOccurs), !occurrence_);

    VARIANT_BOOL reminder = VARIANT_FALSE;
    item_->get_ReminderSet(&reminder);
    setChecked(d, kReminder, reminder != VARIANT_FALSE);
    LONG minutes = 15;
    item_->get_ReminderMinutesBeforeStart(&minutes);
    setItemText(d, kReminderMinutes, numberText(minutes));
    EnableWindow(GetDlgItem(d, kReminderMinutes), reminder != VARIANT_FALSE);

    categories_.load(d, readText(item_, &IAppointment::get_Categories));
    LONG sensitivity = olNormal;
    item_->get_Sensitivity(&sensitivity);
    setChecked(d, kPrivate, sensitivity == olPrivate);
    showTimes();
    // Set last, because filling the start date sends EN_CHANGE, and nameRepeats may replace
    // entries only once the list has them all.
    loaded_ = true;
}

void AppointmentEditor::nameRepeats() {
    // The texts follow the start date as it is typed; one that is not a date yet leaves them be.
    auto start = parseDate(itemText(dialog(), kStartDate));
    HWND list = GetDlgItem(dialog(), kOccurs);
    if (!loaded_ || !start || list == nullptr) {
        return;
    }
    // Read before the loop, since deleting the selected entry loses the selection.
    auto selected = SendMessageW(list, CB_GETCURSEL, 0, 0);
    for (Repeat r : kListed) {
        auto index = static_cast<WPARAM>(r);
        // Deleting and inserting at the same index keeps the order that the casts to and from
        // Repeat rely on. A Kept entry needs no renaming, as its text holds no date.
        SendMessageW(list, CB_DELETESTRING, index, 0);
        SendMessageW(list, CB_INSERTSTRING, index, reinterpret_cast<LPARAM>(repeatText(r, *start).c_str()));
    }
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
}

// Disabled time fields keep their text, so clearing "All day" brings the typed times back. save
// does not read them for an all-day event.
void AppointmentEditor::showTimes() {
    bool timed = !isChecked(dialog(), kAllDay);
    EnableWindow(GetDlgItem(dialog(), kStartTime), timed);
    EnableWindow(GetDlgItem(dialog(), kEndTime), timed);
}

bool AppointmentEditor::onCommand(WORD id, WORD code) {
    HWND d = dialog();
    if (id == kAllDay && code == BN_CLICKED) {
        showTimes();
        return true;
    }
    if (id == kStartDate && code == EN_CHANGE) {
        nameRepeats();
        return true;
    }
    if (id == kReminder && code == BN_CLICKED) {
        EnableWindow(GetDlgItem(d, kReminderMinutes), isChecked(d, kReminder));
        return true;
    }
    return categories_.onCommand(d, id, code);
}

// The field checks all come before the first write, so a refused field leaves the item as it was.
// After them come the item's properties, the recurrence, Save and last the category names.
bool AppointmentEditor::save() {
    HWND d = dialog();
    bool allDay = isChecked(d, kAllDay);
    auto startDay = parseDate(itemText(d, kStartDate));
    if (!startDay) {
        refuse(kStartDate, u"The start date is not a date. " + dateHint());
        return false;
    }
    auto endDay = parseDate(itemText(d, kEndDate));
    if (!endDay) {
        refuse(kEndDate, u"The end date is not a date. " + dateHint());
        return false;
    }
    poom::LocalSeconds start = *startDay;
    // The stored end is the day after the last one: the 22nd typed in both date fields gives an
    // event one day long, not an empty one.
    poom::LocalSeconds end = *endDay + poom::secondsPerDay;
    if (!allDay) {
        auto startAt = parseDateAndTime(itemText(d, kStartDate), itemText(d, kStartTime));
        if (!startAt) {
            refuse(kStartTime, u"The start time is not a time. " + timeHint());
            return false;
        }
        auto endAt = parseDateAndTime(itemText(d, kEndDate), itemText(d, kEndTime));
        if (!endAt) {
            refuse(kEndTime, u"The end time is not a time. " + timeHint());
            return false;
        }
        start = *startAt;
        end = *endAt;
    }
    if (end < start) {
        refuse(kEndDate, u"The appointment ends before it starts.");
        return false;
    }
    bool reminder = isChecked(d, kReminder);
    // With the reminder off, an unreadable number is let through and the item's own minutes are
    // not overwritten. The upper limit is 28 days of 1440 minutes.
    auto minutes = parseNumber(itemText(d, kReminderMinutes), 0, 40320);
    if (reminder && !minutes) {
        refuse(kReminderMinutes, u"The reminder wants the minutes before the start, from 0 to 40320.");
        return false;
    }

    writeText(item_, &IAppointment::put_Subject, itemText(d, kSubject));
    writeText(item_, &IAppointment::put_Location, itemText(d, kLocation));
    writeText(item_, &IAppointment::put_Body, itemText(d, kNotes));
    writeText(item_, &IAppointment::put_Categories, categories_.text(d));
    // The end first goes to the start so that no step leaves the end before the start.
    item_->put_AllDayEvent(VARIANT_FALSE);
    item_->put_Start(poom::dateFromSeconds(start));
    item_->put_Duration(0);
    item_->put_End(poom::dateFromSeconds(end));
    item_->put_AllDayEvent(allDay ? VARIANT_TRUE : VARIANT_FALSE);
    item_->put_ReminderSet(reminder ? VARIANT_TRUE : VARIANT_FALSE);
    if (minutes) {
        item_->put_ReminderMinutesBeforeStart(static_cast<LONG>(*minutes));
    }
    item_->put_Sensitivity(isChecked(d, kPrivate) ? olPrivate : olNormal);
    // After put_Start and before Save, so that the item already has the new start and the pattern
    // goes into the same Save.
    if (!writeRecurrence(start)) {
        refuse(kOccurs, u"The repeat pattern could not be set.");
        return false;
    }
    if (FAILED(item_->Save())) {
        refuse(kSubject, u"The appointment could not be saved.");
        return false;
    }
    categories_.remember(d);
    return true;
}

bool AppointmentEditor::writeRecurrence(poom::LocalSeconds start) {
    auto chosen = static_cast<Repeat>(SendDlgItemMessageW(dialog(), kOccurs, CB_GETCURSEL, 0, 0));
    // Days are compared, not times: going from 9:00 to 10:00 leaves the pattern alone, while going
    // from Tuesday to Wednesday rewrites a weekly one, whose weekday comes from the start.
    bool moved = poom::startOfDay(start) != poom::startOfDay(loadedStart_);
    if (occurrence_ || chosen == Repeat::Kept || (chosen == loadedRepeat_ && !moved)) {
        return true;
    }
    if (chosen == Repeat::Once) {
        return SUCCEEDED(item_->ClearRecurrencePattern());
    }
    PatternRef ref;
    if (FAILED(item_->GetRecurrencePattern(&ref.pattern)) || ref.pattern == nullptr) {
        return false;
    }
    SYSTEMTIME day = poom::systemTimeFromSeconds(start);
    IRecurrencePattern* p = ref.pattern;
    LONG type = chosen == Repeat::Daily     ? olRecursDaily
                : chosen == Repeat::Weekly  ? olRecursWeekly
                : chosen == Repeat::Monthly ? olRecursMonthly
                                            : olRecursYearly;
    // The chain stops at the first call that fails. A pattern written here always repeats at every
    // single interval and has no end date, also when the choice stayed the same and just the start
    // day moved.
    bool ok = SUCCEEDED(p->put_RecurrenceType(type)) && SUCCEEDED(p->put_Interval(1)) &&
              SUCCEEDED(p->put_NoEndDate(VARIANT_TRUE));
    if (chosen == Repeat::Weekly) {
        // One bit for each weekday, with Sunday as bit 0: a Tuesday has wDayOfWeek 2 and gives the
        // mask 4.
        ok = ok && SUCCEEDED(p->put_DayOfWeekMask(1L << day.wDayOfWeek));
    }
    if (chosen == Repeat::Monthly || chosen == Repeat::Yearly) {
        // A yearly pattern needs both parts: March 5 sets day 5 here and month 3 below.
        ok = ok && SUCCEEDED(p->put_DayOfMonth(day.wDay));
    }
    if (chosen == Repeat::Yearly) {
        ok = ok && SUCCEEDED(p->put_MonthOfYear(day.wMonth));
    }
    return ok;
}

} // namespace editors
