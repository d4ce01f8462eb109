// cedev day YYYY-MM-DD [DAYS]: the occurrences the store finds for a day, in start order.
#include <optional>
#include <ostream>
#include <string>

#include "command.h"
#include "item_rows.h"
#include "store_access.h"

namespace cedev {

namespace {

// The longest range one command lists: ten years.
constexpr long maxDays = 3660;

std::optional<long> parseDays(const std::string& text) {
    if (text.empty() || text.size() > 4 || text.find_first_not_of("0123456789") != std::string::npos)
        return std::nullopt;
    long days = std::stol(text);
    if (days < 1 || days > maxDays)
        return std::nullopt;
    return days;
}

// Prints one day's occurrences; false when the store could not search it.
bool listDay(Context& context, IPOutlookItemCollection* items, poom::LocalSeconds date) {
    BSTR restriction = SysAllocString(dayRestriction(date).c_str());
    IUnknown* item = nullptr;
    HRESULT result = items->Find(restriction, &item);
    SysFreeString(restriction);
    while (SUCCEEDED(result) && item) {
        printAppointmentRow(context.out(), static_cast<IAppointment*>(item));
        item->Release();
        item = nullptr;
        result = items->FindNext(&item);
    }
    // The end of the found items reads E_FAIL; a restriction or store fault E_INVALIDARG.
    return result != E_INVALIDARG;
}

int day(Context& context) {
    const auto& args = context.args();
    if (args.empty() || args.size() > 2)
        return context.usage(args.empty() ? "the day is missing" : "too many arguments");
    std::optional<poom::LocalSeconds> date = parseDate(args[0]);
    if (!date)
        return context.usage("'" + args[0] + "' is not a day of the form YYYY-MM-DD");
    std::optional<long> days = 1;
    if (args.size() == 2 && !(days = parseDays(args[1])))
        return context.usage("'" + args[1] + "' is not a number of days from 1 to " +
                             std::to_string(maxDays));
    PoomSession session;
    if (!session.open(context))
        return Failure;
    IFolder* folder = nullptr;
    IPOutlookItemCollection* items = nullptr;
    if (FAILED(session.app()->GetDefaultFolder(olFolderCalendar, &folder)))
        return context.fail("the calendar cannot be read");
    HRESULT got = folder->get_Items(&items);
    folder->Release();
    if (FAILED(got))
        return context.fail("the calendar cannot be read");
    Bstr sort("[Start]");
    items->Sort(sort, VARIANT_FALSE);
    items->put_IncludeRecurrences(VARIANT_TRUE);
    // The range form heads each day with its date, so that an empty day still shows.
    bool headed = args.size() == 2;
    bool searched = true;
    for (long i = 0; i < *days && searched; ++i) {
        poom::LocalSeconds current = *date + i * poom::secondsPerDay;
        if (headed)
            context.out() << formatDate(current) << '\n';
        searched = listDay(context, items, current);
    }
    items->Release();
    if (!searched)
        return context.fail("the store could not search the day");
    return Ok;
}

Registration registration(
    {"day",
     "YYYY-MM-DD [DAYS]",
     "lists a day's occurrences, in start order",
     day,
     {},
     "One line for each, its columns separated by tabs: oid, start, end, all-day, recurring, exception, "
     "subject. With DAYS, that many days from the day, each under a line of its date."});

} // namespace

} // namespace cedev
