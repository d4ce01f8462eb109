// cedev day YYYY-MM-DD: the occurrences the store finds for a day, in start order.
#include <ostream>

#include "command.h"
#include "poom/appointment.h"
#include "store_access.h"

namespace cedev {

namespace {

std::string oneLine(std::string text) {
    for (char& c : text)
        if (c == '\t' || c == '\n' || c == '\r')
            c = ' ';
    return text;
}

int day(Context& context) {
    const auto& args = context.args();
    if (args.size() != 1)
        return context.usage(args.empty() ? "the day is missing" : "too many arguments");
    std::optional<poom::LocalSeconds> date = parseDate(args[0]);
    if (!date)
        return context.usage("'" + args[0] + "' is not a day of the form YYYY-MM-DD");
    PoomSession session;
    if (!session.open(context))
        return Failure;
    IFolder* folder = nullptr;
    IPOutlookItemCollection* items = nullptr;
    if (FAILED(session.app()->GetDefaultFolder(olFolderCalendar, &folder)) ||
        FAILED(folder->get_Items(&items)))
        return context.fail("the calendar cannot be read");
    folder->Release();
    Bstr sort("[Start]");
    items->Sort(sort, VARIANT_FALSE);
    items->put_IncludeRecurrences(VARIANT_TRUE);
    BSTR restriction = SysAllocString(dayRestriction(*date).c_str());
    IUnknown* item = nullptr;
    HRESULT result = items->Find(restriction, &item);
    SysFreeString(restriction);
    while (SUCCEEDED(result) && item) {
        auto* appointment = static_cast<IAppointment*>(item);
        LONG oid = 0;
        DATE start = 0, end = 0;
        VARIANT_BOOL allDay = VARIANT_FALSE, recurring = VARIANT_FALSE;
        BSTR subject = nullptr;
        appointment->get_Oid(&oid);
        appointment->get_Start(&start);
        appointment->get_End(&end);
        appointment->get_AllDayEvent(&allDay);
        appointment->get_IsRecurring(&recurring);
        appointment->get_Subject(&subject);
        bool exception = static_cast<poom::Appointment*>(appointment)->isException();
        context.out() << oid << '\t' << formatDateTime(poom::secondsFromDate(start).value_or(0)) << '\t'
                      << formatDateTime(poom::secondsFromDate(end).value_or(0)) << '\t' << (allDay ? 1 : 0)
                      << '\t' << (recurring ? 1 : 0) << '\t' << (exception ? 1 : 0) << '\t'
                      << oneLine(takeText(subject)) << '\n';
        item->Release();
        item = nullptr;
        result = items->FindNext(&item);
    }
    items->Release();
    // The end of the found items reads E_FAIL; a restriction or store fault E_INVALIDARG.
    if (result == E_INVALIDARG)
        return context.fail("the store could not search the day");
    return Ok;
}

Registration registration(
    {"day", "YYYY-MM-DD",
     "lists the day's occurrences: oid, start, end, all-day, recurring, exception, subject", day});

} // namespace

} // namespace cedev
