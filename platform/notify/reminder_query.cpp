/*
 * Turns the store's appointments and tasks into Reminder values and picks them by due time or by
 * key. remindersDue() walks both folders, lets appointmentReminder() and taskReminder() reject
 * items without a usable reminder, then filters by due time and sorts. nextDue() runs the same
 * search for its earliest result, while reminderOf() goes from a key back to one item. Nothing is
 * cached here, so each call asks the store again.
 */
#include "notify/reminder_query.h"

#include <algorithm>
#include <cstdio>

#include "crt/utf.h"
#include "poom/com_object.h"

namespace notify {
namespace {

// Takes over the string and frees it, so the caller's pointer is dead afterwards. A null string
// gives an empty text.
std::u16string takeText(BSTR text) {
    std::u16string out = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
    SysFreeString(text);
    return out;
}

// The store reads ISO dates in every locale.
std::u16string isoMinute(poom::LocalSeconds seconds) {
    // Seconds are cut off: 09:30:45 becomes 09:30. A search by these bounds is therefore coarse,
    // and the callers compare exact times themselves.
    poom::CivilTime c = poom::civilFromSeconds(seconds);
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d", c.year, c.month, c.day, c.hour, c.minute);
    return crt::fromUtf8(text);
}

poom::ComPtr<IPOutlookItemCollection> folderItems(IPOutlookApp* app, int folderId) {
    IFolder* raw = nullptr;
    if (FAILED(app->GetDefaultFolder(folderId, &raw)) || raw == nullptr)
        return {};
    poom::ComPtr<IFolder> folder(raw);
    IPOutlookItemCollection* items = nullptr;
    if (FAILED(folder->get_Items(&items)) || items == nullptr)
        return {};
    return poom::ComPtr<IPOutlookItemCollection>(items);
}

// Gives nothing when the reminder is off or a date cannot be converted. With a start of 10:00 and
// 15 minutes of lead the due time is 09:45.
std::optional<Reminder> appointmentReminder(IAppointment* a) {
    VARIANT_BOOL set = VARIANT_FALSE;
    if (FAILED(a->get_ReminderSet(&set)) || !set)
        return std::nullopt;
    Reminder r;
    r.kind = ReminderKind::Appointment;
    DATE start = 0, end = 0;
    LONG minutes = 0, options = 0;
    VARIANT_BOOL allDay = VARIANT_FALSE;
    BSTR subject = nullptr, location = nullptr;
    a->get_Oid(&r.oid);
    a->get_Start(&start);
    a->get_End(&end);
    a->get_AllDayEvent(&allDay);
    a->get_ReminderMinutesBeforeStart(&minutes);
    a->get_ReminderOptions(&options);
    a->get_Subject(&subject);
    a->get_Location(&location);
    // Both strings are taken before the dates are checked, so the early return below leaks
    // neither.
    r.subject = takeText(subject);
    r.location = takeText(location);
    auto s = poom::secondsFromDate(start), e = poom::secondsFromDate(end);
    if (!s || !e)
        return std::nullopt;
    // The start doubles as the occurrence, which is what tells one occurrence of a series from the
    // next in a key.
    r.start = r.occurrence = *s;
    r.end = *e;
    r.allDay = allDay != VARIANT_FALSE;
    // A reminder after the start is not one the editors can set; it counts as at the start.
    r.due = *s - 60 * static_cast<poom::LocalSeconds>(std::max<LONG>(minutes, 0));
    r.sound = (options & olSound) != 0;
    return r;
}

std::optional<Reminder> taskReminder(ITask* t) {
    VARIANT_BOOL set = VARIANT_FALSE, complete = VARIANT_FALSE;
    if (FAILED(t->get_ReminderSet(&set)) || !set || FAILED(t->get_Complete(&complete)) || complete)
        return std::nullopt;
    DATE when = 0;
    if (FAILED(t->get_ReminderTime(&when)) || when == poom::noDate)
        return std::nullopt;
    auto seconds = poom::secondsFromDate(when);
    if (!seconds)
        return std::nullopt;
    Reminder r;
    r.kind = ReminderKind::Task;
    LONG options = 0;
    BSTR subject = nullptr;
    t->get_Oid(&r.oid);
    t->get_ReminderOptions(&options);
    t->get_Subject(&subject);
    r.subject = takeText(subject);
    // A task has one time, so a changed reminder time also changes the occurrence, and a key made
    // before the change finds nothing.
    r.occurrence = r.due = r.start = r.end = *seconds;
    r.sound = (options & olSound) != 0;
    return r;
}

// Appointments whose start lies in [from, to], every occurrence of a series on its own.
template <class Visit>
void forEachAppointment(IPOutlookApp* app, poom::LocalSeconds from, poom::LocalSeconds to, Visit visit) {
    auto items = folderItems(app, olFolderCalendar);
    if (!items)
        return;
    BSTR sort = SysAllocString(u"[Start]");
    // Recurrences are expanded in order of start, so the ascending sort has to come before they
    // are switched on.
    items->Sort(sort, VARIANT_FALSE);
    SysFreeString(sort);
    items->put_IncludeRecurrences(VARIANT_TRUE);
    std::u16string text =
        u"[Start] >= \"" + isoMinute(from) + u"\" AND [Start] <= \"" + isoMinute(to) + u"\"";
    BSTR restriction = SysAllocString(text.c_str());
    IUnknown* item = nullptr;
    HRESULT result = items->Find(restriction, &item);
    SysFreeString(restriction);
    while (SUCCEEDED(result) && item != nullptr) {
        poom::ComPtr<IUnknown> held(item);
        visit(static_cast<IAppointment*>(item));
        // Cleared so that a FindNext without a result ends the loop and the released item is not
        // visited again.
        item = nullptr;
        result = items->FindNext(&item);
    }
}

template <class Visit> void forEachTask(IPOutlookApp* app, Visit visit) {
    auto items = folderItems(app, olFolderTasks);
    if (!items)
        return;
    int count = 0;
    items->get_Count(&count);
    // The collection counts from 1. An item that cannot be fetched is skipped and the rest are
    // still visited.
    for (int i = 1; i <= count; ++i) {
        IUnknown* item = nullptr;
        if (FAILED(items->Item(i, &item)) || item == nullptr)
            continue;
        poom::ComPtr<IUnknown> held(item);
        visit(static_cast<ITask*>(item));
    }
}

} // namespace

std::vector<Reminder> remindersDue(IPOutlookApp* app, poom::LocalSeconds after, poom::LocalSeconds upTo) {
    std::vector<Reminder> found;
    if (upTo <= after)
        return found;
    // The appointment search is wider than the window and the task walk has no window, so the due
    // time decides. Between 09:00 and 09:10, a 10:00 appointment with 55 minutes of lead (09:05)
    // is kept and one with 15 (09:45) is dropped; one due at exactly 09:00 belongs to the window
    // before.
    auto take = [&](std::optional<Reminder> r) {
        if (r && r->due > after && r->due <= upTo)
            found.push_back(std::move(*r));
    };
    // A reminder is due no later than its start, so the starts lie from just after `after` to the
    // longest lead past `upTo`.
    forEachAppointment(app, after, upTo + kLongestLead,
                       [&](IAppointment* a) { take(appointmentReminder(a)); });
    forEachTask(app, [&](ITask* t) { take(taskReminder(t)); });
    std::stable_sort(found.begin(), found.end(), [](const Reminder& a, const Reminder& b) {
        if (a.due != b.due)
            return a.due < b.due;
        if (a.start != b.start)
            return a.start < b.start;
        return a.oid < b.oid;
    });
    return found;
}

std::optional<poom::LocalSeconds> nextDue(IPOutlookApp* app, poom::LocalSeconds after,
                                          poom::LocalSeconds horizon) {
    std::optional<poom::LocalSeconds> first;
    for (const Reminder& r : remindersDue(app, after, horizon))
        if (!first || r.due < *first)
            first = r.due;
    return first;
}

std::optional<Reminder> reminderOf(IPOutlookApp* app, const std::string& key) {
    char kind = 0;
    long oid = 0;
    long long occurrence = 0;
    // A key of t:42:7200 reads as kind t, oid 42 and occurrence 7200.
    if (std::sscanf(key.c_str(), "%c:%ld:%lld", &kind, &oid, &occurrence) != 3)
        return std::nullopt;
    std::optional<Reminder> found;
    if (kind == 'a') {
        // The window is a single minute, yet other appointments may start in it, so oid and exact
        // start are compared as well.
        forEachAppointment(app, occurrence, occurrence, [&](IAppointment* a) {
            auto r = appointmentReminder(a);
            if (r && r->oid == oid && r->occurrence == occurrence)
                found = std::move(r);
        });
    } else if (kind == 't') {
        IUnknown* item = nullptr;
        if (SUCCEEDED(app->GetItemFromOid(static_cast<LONG>(oid), &item)) && item != nullptr) {
            poom::ComPtr<IUnknown> held(item);
            ITask* task = nullptr;
            // The oid alone does not prove that the item is a task, so the interface is asked for
            // before any task call.
            if (SUCCEEDED(item->QueryInterface(IID_ITask, reinterpret_cast<void**>(&task))) && task) {
                poom::ComPtr<ITask> t(task);
                auto r = taskReminder(task);
                if (r && r->occurrence == occurrence)
                    found = std::move(r);
            }
        }
    }
    return found;
}

} // namespace notify
