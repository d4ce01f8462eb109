// cedev add appointment|task SUBJECT [OPTIONS]: a new item with the fields a person gives it.
#include <charconv>
#include <map>
#include <ostream>

#include "command.h"
#include "crt/utf.h"
#include "poom/category_list.h"
#include "poom/item_store.h"
#include "store_access.h"

namespace cedev {

namespace {

// The options of both kinds; which ones apply is checked per kind.
struct Options {
    // Keyed by the option name with its dashes. An option given twice keeps its last value.
    std::map<std::string, std::string> values;
    std::vector<std::string> flags;
    bool has(const std::string& flag) const {
        return std::find(flags.begin(), flags.end(), flag) != flags.end();
    }
    // A null pointer means the option was not given, which differs from an option given an empty
    // text. The pointer leads into the map and holds only as long as the entry does.
    const std::string* value(const std::string& name) const {
        auto found = values.find(name);
        return found == values.end() ? nullptr : &found->second;
    }
};

// These four lists decide which options add accepts for each kind and whether a value follows. A
// new option also needs its check, its place in the matching save function and its mention in the
// usage text at the end.
const std::vector<std::string> appointmentValues = {"--start",    "--end",        "--minutes",
                                                    "--location", "--categories", "--reminder",
                                                    "--notes",    "--repeat",     "--count"};
const std::vector<std::string> appointmentFlags = {"--all-day", "--private"};
// --reminder is in both value lists but differs in meaning: minutes before the start for an
// appointment, a point in time for a task.
const std::vector<std::string> taskValues = {"--start",      "--due",      "--priority",
                                             "--categories", "--reminder", "--notes"};
const std::vector<std::string> taskFlags = {"--complete", "--private"};

// The whole text has to be a number from 0 up that fits a LONG, so "15m", "-5" and an empty text
// are refused.
bool number(const std::string& text, LONG& value) {
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && value >= 0;
}

// A date (YYYY-MM-DD) or a date and time.
std::optional<poom::LocalSeconds> when(const std::string& text) {
    // The form with a time is tried first, then the day alone; the result is empty if neither
    // fits.
    std::optional<poom::LocalSeconds> date = parseDateTime(text);
    return date ? date : parseDate(text);
}

// Checks every appointment value and works out start and end before anything is created. The two
// results count only when Ok is returned, since a later check can fail after they are set.
int checkAppointment(Context& context, const Options& o, poom::LocalSeconds& start, poom::LocalSeconds& end) {
    bool allDay = o.has("--all-day");
    const std::string* startText = o.value("--start");
    if (!startText)
        return context.usage("an appointment needs --start");
    std::optional<poom::LocalSeconds> s = allDay ? parseDate(*startText) : parseDateTime(*startText);
    if (!s)
        return context.usage("--start '" + *startText + "' is not " +
                             (allDay ? "a day YYYY-MM-DD" : "a time YYYY-MM-DDTHH:MM"));
    start = *s;
    // Without --end or --minutes an all-day item lasts one day and a timed one an hour.
    end = allDay ? start + poom::secondsPerDay : start + 3600;
    if (const std::string* endText = o.value("--end")) {
        std::optional<poom::LocalSeconds> e = allDay ? parseDate(*endText) : parseDateTime(*endText);
        if (!e)
            return context.usage("--end '" + *endText + "' is not " +
                                 (allDay ? "a day YYYY-MM-DD" : "a time YYYY-MM-DDTHH:MM"));
        // The stored end is the midnight after the last day: from 2024-03-13 to 2024-03-14 it is
        // the start of the 15th, two days in all.
        end = allDay ? *e + poom::secondsPerDay : *e; // an all-day end names its last day
        // An all-day item must cover at least its first day, so the same day for both options
        // passes. A timed one may end at the moment it starts.
        if (end < start + (allDay ? poom::secondsPerDay : 0))
            return context.usage("--end is before --start");
    }
    LONG value = 0;
    if (const std::string* minutes = o.value("--minutes")) {
        if (!number(*minutes, value) || allDay)
            return context.usage("--minutes needs a number of minutes (and no --all-day)");
        // Runs after --end and so takes precedence over it. The LL makes the product 64 bits wide,
        // as a large LONG times 60 would not fit 32.
        end = start + value * 60LL;
    }
    // Here and for --count, value is only scratch space; saveAppointment converts the text again.
    if (const std::string* reminder = o.value("--reminder"); reminder && !number(*reminder, value))
        return context.usage("--reminder needs the minutes before the start");
    if (const std::string* count = o.value("--count"); count && (!number(*count, value) || value == 0))
        return context.usage("--count needs a number of occurrences");
    // saveAppointment treats any word other than the first three as yearly, so other words have to
    // be stopped here.
    if (const std::string* repeat = o.value("--repeat");
        repeat && *repeat != "daily" && *repeat != "weekly" && *repeat != "monthly" && *repeat != "yearly")
        return context.usage("--repeat is one of daily, weekly, monthly, yearly");
    if (o.value("--count") && !o.value("--repeat"))
        return context.usage("--count needs --repeat");
    return Ok;
}

// Hands back no parsed values: saveTask parses the same texts again and uses the results
// unchecked, so it may run only after this has returned Ok.
int checkTask(Context& context, const Options& o) {
    for (const char* name : {"--start", "--due"})
        if (const std::string* text = o.value(name); text && !parseDate(*text))
            return context.usage(std::string(name) + " '" + *text + "' is not a day YYYY-MM-DD");
    if (const std::string* reminder = o.value("--reminder"); reminder && !when(*reminder))
        return context.usage("--reminder '" + *reminder + "' is not a time YYYY-MM-DDTHH:MM");
    if (const std::string* p = o.value("--priority"); p && *p != "low" && *p != "normal" && *p != "high")
        return context.usage("--priority is one of low, normal, high");
    // The loop above has refused days that do not parse, so both optionals hold a value here.
    // Start and due on the same day are accepted.
    if (o.value("--start") && o.value("--due") &&
        *parseDate(*o.value("--due")) < *parseDate(*o.value("--start")))
        return context.usage("--due is before --start");
    return Ok;
}

// Expects options that checkAppointment has passed. Optional fields are set only if given, so the
// others stay as CreateItem left them.
HRESULT saveAppointment(IPOutlookApp* app, const std::string& subject, const Options& o,
                        poom::LocalSeconds start, poom::LocalSeconds end, LONG& oid) {
    IUnknown* made = nullptr;
    if (FAILED(app->CreateItem(olAppointmentItem, &made)))
        return E_FAIL;
    // The cast relies on CreateItem returning the kind of item it was asked for. The reference it
    // gives is dropped by the Release at the end.
    auto* a = static_cast<IAppointment*>(made);
    a->put_Subject(Bstr(subject));
    a->put_Start(poom::dateFromSeconds(start));
    a->put_End(poom::dateFromSeconds(end));
    a->put_AllDayEvent(o.has("--all-day") ? VARIANT_TRUE : VARIANT_FALSE);
    if (o.has("--private"))
        a->put_Sensitivity(olPrivate);
    if (const std::string* v = o.value("--location"))
        a->put_Location(Bstr(*v));
    if (const std::string* v = o.value("--categories"))
        a->put_Categories(Bstr(*v));
    if (const std::string* v = o.value("--notes"))
        a->put_Body(Bstr(*v));
    if (const std::string* v = o.value("--reminder")) {
        a->put_ReminderSet(VARIANT_TRUE);
        // stol gets a text that number has already accepted, so it finds digits to convert.
        a->put_ReminderMinutesBeforeStart(std::stol(*v));
    }
    if (const std::string* repeat = o.value("--repeat")) {
        IRecurrencePattern* pattern = nullptr;
        if (SUCCEEDED(a->GetRecurrencePattern(&pattern)) && pattern) {
            LONG type = *repeat == "daily"     ? olRecursDaily
                        : *repeat == "weekly"  ? olRecursWeekly
                        : *repeat == "monthly" ? olRecursMonthly
                                               : olRecursYearly;
            pattern->put_RecurrenceType(type);
            // Without --count the pattern's own end setting is left alone.
            if (const std::string* count = o.value("--count")) {
                pattern->put_NoEndDate(VARIANT_FALSE);
                pattern->put_Occurrences(std::stol(*count));
            }
            pattern->Release();
        }
    }
    HRESULT result = a->Save();
    // The oid has to be fetched before Release, after which the item must not be used. The caller
    // looks at it only if Save succeeded.
    a->get_Oid(&oid);
    a->Release();
    return result;
}

// Follows the same steps as saveAppointment: create, fill in the given fields, save, fetch the
// oid, release. It expects options that checkTask has passed.
HRESULT saveTask(IPOutlookApp* app, const std::string& subject, const Options& o, LONG& oid) {
    IUnknown* made = nullptr;
    if (FAILED(app->CreateItem(olTaskItem, &made)))
        return E_FAIL;
    auto* t = static_cast<ITask*>(made);
    t->put_Subject(Bstr(subject));
    if (const std::string* v = o.value("--start"))
        t->put_StartDate(poom::dateFromSeconds(*parseDate(*v)));
    if (const std::string* v = o.value("--due"))
        t->put_DueDate(poom::dateFromSeconds(*parseDate(*v)));
    if (const std::string* v = o.value("--priority"))
        t->put_Importance(*v == "high"  ? olImportanceHigh
                          : *v == "low" ? olImportanceLow
                                        : olImportanceNormal);
    if (o.has("--complete"))
        t->put_Complete(VARIANT_TRUE);
    if (o.has("--private"))
        t->put_Sensitivity(olPrivate);
    if (const std::string* v = o.value("--categories"))
        t->put_Categories(Bstr(*v));
    if (const std::string* v = o.value("--notes"))
        t->put_Body(Bstr(*v));
    if (const std::string* v = o.value("--reminder")) {
        t->put_ReminderSet(VARIANT_TRUE);
        // when also takes a day without a time, just as checkTask did, so the dereference has a
        // value.
        t->put_ReminderTime(poom::dateFromSeconds(*when(*v)));
    }
    HRESULT result = t->Save();
    t->get_Oid(&oid);
    t->Release();
    return result;
}

int add(Context& context) {
    const auto& args = context.args();
    if (args.size() < 2)
        return context.usage(args.empty() ? "say appointment or task" : "SUBJECT is missing");
    const std::string& kind = args[0];
    if (kind != "appointment" && kind != "task")
        return context.usage("'" + kind + "' is not appointment or task");
    bool appointment = kind == "appointment";
    const auto& values = appointment ? appointmentValues : taskValues;
    const auto& flags = appointment ? appointmentFlags : taskFlags;
    Options options;
    for (const auto& [name, value] : context.parsed().given) {
        std::string option = "--" + name;
        if (std::find(flags.begin(), flags.end(), option) != flags.end())
            options.flags.push_back(option);
        else if (std::find(values.begin(), values.end(), option) != values.end())
            options.values[option] = value;
        else
            return context.usage("'" + option + "' is not an option of " + kind);
    }
    if (args.size() > 2)
        return context.usage("'" + args[2] + "' is more than one SUBJECT (quote a subject of several words)");
    poom::LocalSeconds start = 0, end = 0;
    if (int rc = appointment ? checkAppointment(context, options, start, end) : checkTask(context, options))
        return rc;
    PoomSession session;
    if (!session.open(context))
        return Failure;
    LONG oid = 0;
    HRESULT result = appointment ? saveAppointment(session.app(), args[1], options, start, end, oid)
                                 : saveTask(session.app(), args[1], options, oid);
    if (FAILED(result))
        return context.fail("the " + kind + " could not be saved");
    // Categories typed here join the list an editor offers.
    if (const std::string* categories = options.value("--categories")) {
        bool listed = poom::categories::database() &&
                      poom::items::write([&](sql::Connection& c, objstore::ChangeSet& changes) {
                          return poom::categories::addFromText(c, crt::fromUtf8(*categories), changes);
                      });
        if (!listed)
            context.err() << "cedev add: the categories database could not be updated\n";
    }
    context.out() << oid << '\n';
    return Ok;
}

Registration registration(
    {"add",
     "appointment SUBJECT --start YYYY-MM-DDTHH:MM [--end TIME | --minutes N] [--all-day] [--location TEXT] "
     "[--categories A,B] [--private] [--reminder MINUTES] [--notes TEXT] [--repeat "
     "daily|weekly|monthly|yearly [--count N]]\n"
     "task SUBJECT [--start DAY] [--due DAY] [--priority low|normal|high] [--complete] [--categories A,B] "
     "[--private] [--reminder YYYY-MM-DDTHH:MM] [--notes TEXT]",
     "adds an appointment or a task, prints its oid",
     add,
     {{"start", 0, "TIME",
       "an appointment's start, YYYY-MM-DDTHH:MM (a day YYYY-MM-DD with --all-day); a task's start day"},
      {"end", 0, "TIME",
       "an appointment's end (its last day with --all-day); the default is an hour, or a day"},
      {"minutes", 0, "N", "an appointment's length in minutes, instead of --end"},
      {"all-day", 0, "", "an all-day appointment"},
      {"location", 0, "TEXT", "an appointment's location"},
      {"due", 0, "DAY", "a task's due day, YYYY-MM-DD"},
      {"priority", 0, "LEVEL", "a task's priority: low, normal or high"},
      {"complete", 0, "", "a task that is done"},
      {"categories", 0, "A,B", "the item's categories, separated by commas"},
      {"private", 0, "", "a private item"},
      {"reminder", 0, "WHEN",
       "an appointment's reminder in minutes before its start; a task's reminder time YYYY-MM-DDTHH:MM"},
      {"notes", 0, "TEXT", "the item's notes"},
      {"repeat", 0, "HOW", "an appointment that repeats daily, weekly, monthly or yearly"},
      {"count", 0, "N", "how many times a repeating appointment occurs (default: without end)"}},
     "The options that a kind does not have are refused."});

} // namespace

} // namespace cedev
