// cedev search TEXT [--from DAY] [--to DAY] [--tasks]: the appointments (or tasks) whose subject,
// location, notes or categories contain TEXT, case and accents ignored, as `day` (or `tasks`)
// lists them.
#include <algorithm>
#include <limits>
#include <ostream>
#include <set>
#include <sstream>
#include <tuple>

#include "command.h"
#include "crt/utf.h"
#include "item_rows.h"
#include "locale/device_locale_setting.h"
#include "objstore/store.h"
#include "search_index.h"
#include "store_access.h"

namespace cedev {

namespace {

struct Range {
    std::optional<poom::LocalSeconds> from, to; // days; `to` is the last day listed
    bool any() const { return from || to; }
    // Whether [start, end) touches the days; an item of no length counts on its day.
    bool touches(poom::LocalSeconds start, poom::LocalSeconds end) const {
        if (from && std::max(end, start + 1) <= *from)
            return false;
        return !to || start < *to + poom::secondsPerDay;
    }
};

std::optional<poom::LocalSeconds> secondsOf(DATE date) {
    return date == poom::noDate ? std::nullopt : poom::secondsFromDate(date);
}

template <class Interface> Interface* itemOf(IPOutlookApp* app, CEOID oid, REFIID iid) {
    IUnknown* item = nullptr;
    Interface* typed = nullptr;
    if (FAILED(app->GetItemFromOid(static_cast<LONG>(oid), &item)) || !item)
        return nullptr;
    item->QueryInterface(iid, reinterpret_cast<void**>(&typed));
    item->Release();
    return typed;
}

// The matching tasks with a due day in the range (any task without one), by due day then oid.
void listTasks(Context& context, IPOutlookApp* app, const std::vector<CEOID>& oids, const Range& range) {
    std::vector<std::tuple<poom::LocalSeconds, CEOID, ITask*>> tasks;
    for (CEOID oid : oids) {
        ITask* task = itemOf<ITask>(app, oid, IID_ITask);
        if (!task)
            continue;
        DATE due = poom::noDate;
        task->get_DueDate(&due);
        std::optional<poom::LocalSeconds> day = secondsOf(due);
        if (range.any() && !(day && range.touches(*day, *day + poom::secondsPerDay))) {
            task->Release();
            continue;
        }
        tasks.emplace_back(day.value_or(std::numeric_limits<poom::LocalSeconds>::max()), oid, task);
    }
    std::sort(tasks.begin(), tasks.end(), [](auto& a, auto& b) {
        return std::tie(std::get<0>(a), std::get<1>(a)) < std::tie(std::get<0>(b), std::get<1>(b));
    });
    for (auto& [due, oid, task] : tasks) {
        printTaskRow(context.out(), task);
        task->Release();
    }
}

// The occurrences in the range of the matching appointments: a search of the range, kept to theirs.
bool listOccurrences(IPOutlookApp* app, const std::set<CEOID>& matching, const Range& range,
                     std::vector<std::pair<poom::LocalSeconds, std::string>>& rows) {
    IFolder* folder = nullptr;
    IPOutlookItemCollection* items = nullptr;
    if (FAILED(app->GetDefaultFolder(olFolderCalendar, &folder)))
        return false;
    HRESULT got = folder->get_Items(&items);
    folder->Release();
    if (FAILED(got))
        return false;
    items->put_IncludeRecurrences(VARIANT_TRUE);
    std::string restriction = "[Start] <= \"" + formatDate(*range.to) + " 23:59\" AND [End] >= \"" +
                              formatDate(*range.from) + " 00:00\"";
    BSTR text = SysAllocString(crt::fromUtf8(restriction).c_str());
    IUnknown* item = nullptr;
    HRESULT result = items->Find(text, &item);
    SysFreeString(text);
    while (SUCCEEDED(result) && item) {
        auto* appointment = static_cast<IAppointment*>(item);
        LONG oid = 0;
        DATE start = 0;
        appointment->get_Oid(&oid);
        appointment->get_Start(&start);
        if (matching.contains(static_cast<CEOID>(oid))) {
            std::ostringstream row;
            printAppointmentRow(row, appointment);
            rows.emplace_back(secondsOf(start).value_or(0), row.str());
        }
        item->Release();
        item = nullptr;
        result = items->FindNext(&item);
    }
    items->Release();
    // The end of the found items reads E_FAIL; a restriction or store fault E_INVALIDARG.
    return result != E_INVALIDARG;
}

// Each matching appointment once (a series by its first occurrence), in start order; with a
// range, each of their occurrences in it, from a search of the range, which reads only the days'
// items however many match elsewhere.
bool listAppointments(Context& context, IPOutlookApp* app, const std::vector<CEOID>& oids,
                      const Range& range) {
    std::vector<std::pair<poom::LocalSeconds, std::string>> rows;
    if (range.any()) {
        // A bound not given is the furthest the store keeps.
        Range bounded = range;
        bounded.from = range.from.value_or(*parseDate("1900-01-01"));
        bounded.to = range.to.value_or(*parseDate("2099-12-31"));
        if (!oids.empty() && !listOccurrences(app, std::set<CEOID>(oids.begin(), oids.end()), bounded, rows))
            return false;
    } else {
        for (CEOID oid : oids) {
            IAppointment* appointment = itemOf<IAppointment>(app, oid, IID_IAppointment);
            if (!appointment)
                continue;
            DATE start = 0;
            appointment->get_Start(&start);
            std::ostringstream row;
            printAppointmentRow(row, appointment);
            rows.emplace_back(secondsOf(start).value_or(0), row.str());
            appointment->Release();
        }
    }
    std::stable_sort(rows.begin(), rows.end(), [](auto& a, auto& b) { return a.first < b.first; });
    for (auto& [start, row] : rows)
        context.out() << row;
    return true;
}

int search(Context& context) {
    const auto& args = context.args();
    if (args.size() != 1)
        return context.usage(args.empty() ? "TEXT is missing" : "give TEXT as one argument (quote it)");
    std::u16string text = crt::fromUtf8(args[0]);
    if (search::fold(text, false).empty())
        return context.usage("TEXT is empty");
    Range range;
    for (const char* name : {"from", "to"}) {
        std::optional<std::string> value = context.option(name);
        if (!value)
            continue;
        std::optional<poom::LocalSeconds> day = parseDate(*value);
        if (!day)
            return context.usage("--" + std::string(name) + " '" + *value + "' is not a day YYYY-MM-DD");
        (std::string_view(name) == "from" ? range.from : range.to) = day;
    }
    if (range.from && range.to && *range.to < *range.from)
        return context.usage("--to is before --from");
    PoomSession session;
    if (!session.open(context))
        return Failure;
    sql::Connection* connection = objstore::Store::connection();
    if (!connection)
        return context.fail("the device's store cannot be opened");
    bool turkic = search::isTurkic(dw::locale::deviceLocaleId(dw::locale::DefaultLocale::User).value_or(""));
    bool tasks = context.flag("tasks");
    std::string error;
    std::optional<std::vector<CEOID>> oids = search::find(
        *connection, text, tasks ? search::Kind::Task : search::Kind::Appointment, turkic, error);
    if (!oids)
        return context.fail("the store cannot be searched: " + error);
    if (tasks) {
        listTasks(context, session.app(), *oids, range);
    } else if (!listAppointments(context, session.app(), *oids, range)) {
        return context.fail("the store could not search the days");
    }
    return Ok;
}

Registration registration(
    {"search",
     "TEXT [--from DAY] [--to DAY] [--tasks]",
     "finds appointments or tasks by their text",
     search,
     {{"from", 0, "DAY", "only what lies on or after the day YYYY-MM-DD"},
      {"to", 0, "DAY", "only what lies on or before the day YYYY-MM-DD"},
      {"tasks", 0, "", "the tasks (by their due day) instead of the appointments"}},
     "Finds the appointments (or tasks) whose subject, location, notes or categories contain TEXT, "
     "case and accents ignored (in Turkish and Azerbaijani, I and dotless i are one letter and "
     "dotted I and i another). Appointments are listed as day lists them, each once in start order, "
     "a series by its first occurrence; with --from or --to, each occurrence in the days. Tasks are "
     "listed as tasks lists them, by due day; with --from or --to, only those due in the days."});

} // namespace

} // namespace cedev
