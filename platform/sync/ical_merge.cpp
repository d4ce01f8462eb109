/*
 * Carries the device's changes into the server's copy of a calendar item by a three-way merge. The
 * difference between the device's earlier and present text is applied to the server's text, so
 * that what the device did not touch, or cannot represent, stays as the server has it. The
 * device's times are first put into the server's zone, then the components of the three calendars
 * are paired by key and merged, added or removed one by one. Where both sides changed the same
 * thing, the device's version wins.
 */
#include "sync/ical_merge.h"

#include <libical/ical.h>

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

namespace calsync {

namespace {

struct ComponentDeleter {
    void operator()(icalcomponent* c) const { icalcomponent_free(c); }
};
using Calendar = std::unique_ptr<icalcomponent, ComponentDeleter>;

// The properties the device reads and writes, in groups that change together: a new end replaces
// DTEND or DURATION, whichever the server used.
const std::vector<std::set<std::string>>& propertyGroups() {
    static const std::vector<std::set<std::string>> groups = {
        {"DTSTART"},
        {"DTEND", "DURATION"},
        {"DUE"},
        {"SUMMARY"},
        {"LOCATION"},
        {"DESCRIPTION"},
        {"CATEGORIES"},
        {"CLASS"},
        {"TRANSP", "X-MICROSOFT-CDO-BUSYSTATUS"},
        {"RRULE"},
        {"EXDATE"},
        {"PRIORITY"},
        {"STATUS", "COMPLETED", "PERCENT-COMPLETE"},
    };
    return groups;
}

// Null for text that is no calendar. Several components at the top level are refused too, since
// libical wraps them in a root of another kind.
Calendar parse(const std::string& text) {
    icalcomponent* c = icalparser_parse_string(text.c_str());
    icalerror_clear_errno();
    if (c && icalcomponent_isa(c) != ICAL_VCALENDAR_COMPONENT) {
        icalcomponent_free(c);
        return nullptr;
    }
    return Calendar(c);
}

// The _r call hands over a buffer that the caller must free. The text includes the parameters, so
// a changed TZID counts as a change even where the digits are the same.
std::string text(icalproperty* p) {
    char* s = icalproperty_as_ical_string_r(p);
    std::string out = s ? s : "";
    icalmemory_free_buffer(s);
    return out;
}

std::string text(icalcomponent* c) {
    char* s = icalcomponent_as_ical_string_r(c);
    std::string out = s ? s : "";
    icalmemory_free_buffer(s);
    return out;
}

// For an X- property this is its own name, which is how X-MICROSOFT-CDO-BUSYSTATUS can be matched
// in a group.
std::string nameOf(icalproperty* p) {
    const char* name = icalproperty_get_property_name(p);
    return name ? name : "";
}

// Gathers the pointers first, so that mergeComponent can remove properties without disturbing
// libical's iteration, whose position is kept in the component. The component still owns them.
std::vector<icalproperty*> propertiesIn(icalcomponent* c, const std::set<std::string>& group) {
    std::vector<icalproperty*> found;
    for (icalproperty* p = icalcomponent_get_first_property(c, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(c, ICAL_ANY_PROPERTY))
        if (group.count(nameOf(p)))
            found.push_back(p);
    return found;
}

// Used for comparing only. A group with no property gives an empty text, and the same EXDATE lines
// in another order count as different.
std::string groupText(icalcomponent* c, const std::set<std::string>& group) {
    std::string out;
    for (icalproperty* p : propertiesIn(c, group))
        out += text(p);
    return out;
}

std::vector<icalcomponent*> alarmsOf(icalcomponent* c) {
    std::vector<icalcomponent*> alarms;
    for (icalcomponent* a = icalcomponent_get_first_component(c, ICAL_VALARM_COMPONENT); a;
         a = icalcomponent_get_next_component(c, ICAL_VALARM_COMPONENT))
        alarms.push_back(a);
    return alarms;
}

std::string alarmsText(icalcomponent* c) {
    std::string out;
    for (icalcomponent* a : alarmsOf(c))
        out += text(a);
    return out;
}

// An item component is named by its kind and the local time of its RECURRENCE-ID (none for the
// series itself or a single item).
using Key = std::pair<icalcomponent_kind, std::optional<poom::LocalSeconds>>;

icaltimezone* zoneOf(icalcomponent* calendar, icalproperty* p) {
    icalparameter* tzid = icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER);
    if (!tzid)
        return nullptr;
    const char* name = icalparameter_get_tzid(tzid);
    if (!name)
        return nullptr;
    // The calendar's own definition comes before the built-in zone of that name. The second is
    // needed for the device's texts, as rezone gives them a TZID without adding a VTIMEZONE.
    if (icaltimezone* own = icalcomponent_get_timezone(calendar, name))
        return own;
    return icaltimezone_get_builtin_timezone(name);
}

// Null for a component that takes no part in the merge, such as a VTIMEZONE, or whose
// RECURRENCE-ID has no local time under the policy; on the server's side it stays untouched. The
// UID is not in the key, so the three texts must be about the same item.
std::optional<Key> keyOf(icalcomponent* calendar, icalcomponent* c, const poom::TimeZonePolicy& policy) {
    icalcomponent_kind kind = icalcomponent_isa(c);
    if (kind != ICAL_VEVENT_COMPONENT && kind != ICAL_VTODO_COMPONENT)
        return std::nullopt;
    icalproperty* id = icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY);
    if (!id)
        return Key{kind, std::nullopt};
    std::optional<poom::LocalSeconds> local =
        policy.toLocal(icalproperty_get_recurrenceid(id), zoneOf(calendar, id));
    if (!local)
        return std::nullopt;
    return Key{kind, local};
}

std::map<Key, icalcomponent*> itemsOf(icalcomponent* calendar, const poom::TimeZonePolicy& policy) {
    std::map<Key, icalcomponent*> items;
    for (icalcomponent* c = icalcomponent_get_first_component(calendar, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(calendar, ICAL_ANY_COMPONENT))
        if (std::optional<Key> key = keyOf(calendar, c, policy))
            items.emplace(*key, c);
    return items;
}

// The UTC instant of a device local time: the inverse of the policy's conversion, found by
// stepping its offset (twice, for a time near a change of offset).
std::optional<long long> utcOf(poom::LocalSeconds local, const poom::TimeZonePolicy& policy) {
    long long utc = local;
    for (int step = 0; step < 3; ++step) {
        std::optional<poom::LocalSeconds> back = policy.fromUtc(utc);
        if (!back)
            return std::nullopt;
        if (*back == local)
            return utc;
        // Corrects the guess by the error it shows. With an offset of one hour, local 36000 is
        // first tried as UTC and gives back 39600; the guess drops by 3600 to 32400, which gives
        // back 36000 and is returned.
        utc += local - *back;
    }
    // Reached when no guess matched, as for a local time skipped when clocks go forward; the last
    // guess is returned.
    return utc;
}

// The device writes floating local times; where the server's item names a zone, the device's
// times go out in that zone, so that other clients read the same instants.
void rezone(icalcomponent* item, icaltimezone* zone, const char* tzid, const poom::TimeZonePolicy& policy) {
    static const std::set<std::string> timed = {"DTSTART", "DTEND", "DUE", "RECURRENCE-ID", "EXDATE"};
    for (icalproperty* p = icalcomponent_get_first_property(item, ICAL_ANY_PROPERTY); p;
         p = icalcomponent_get_next_property(item, ICAL_ANY_PROPERTY)) {
        // A property that names a zone already is no floating time and keeps its value.
        if (!timed.count(nameOf(p)) || icalproperty_get_first_parameter(p, ICAL_TZID_PARAMETER))
            continue;
        icalvalue* value = icalproperty_get_value(p);
        if (!value || icalvalue_isa(value) != ICAL_DATETIME_VALUE)
            continue;
        icaltimetype t = icalvalue_get_datetime(value);
        // An all-day date belongs to no zone, and a UTC time is an exact instant already.
        if (t.is_date || icaltime_is_utc(t))
            continue;
        std::optional<poom::LocalSeconds> local =
            poom::secondsFromCivil({t.year, t.month, t.day, t.hour, t.minute, t.second});
        std::optional<long long> utc = local ? utcOf(*local, policy) : std::nullopt;
        if (!utc)
            continue;
        // For a device on Berlin time and a server item in New York, 09:00 on 1 March is 08:00 UTC
        // and goes out as 03:00.
        icaltimetype zoned = icaltime_from_timet_with_zone(static_cast<time_t>(*utc), 0, zone);
        // The TZID parameter added below carries the zone in the text, so the value keeps no
        // pointer to a zone that the server's calendar owns.
        zoned.zone = nullptr;
        icalvalue_set_datetime(value, zoned);
        icalproperty_add_parameter(p, icalparameter_new_tzid(tzid));
    }
}

// The zone of the server's series (or single item), if it names one its calendar defines.
void rezoneLikeRemote(icalcomponent* remote, icalcomponent* device, const poom::TimeZonePolicy& policy) {
    for (icalcomponent* c = icalcomponent_get_first_component(remote, ICAL_ANY_COMPONENT); c;
         c = icalcomponent_get_next_component(remote, ICAL_ANY_COMPONENT)) {
        icalcomponent_kind kind = icalcomponent_isa(c);
        // A changed occurrence may have a zone of its own, so only the first component without a
        // RECURRENCE-ID decides.
        if ((kind != ICAL_VEVENT_COMPONENT && kind != ICAL_VTODO_COMPONENT) ||
            icalcomponent_get_first_property(c, ICAL_RECURRENCEID_PROPERTY))
            continue;
        icalproperty* start = icalcomponent_get_first_property(c, ICAL_DTSTART_PROPERTY);
        icalparameter* tzid = start ? icalproperty_get_first_parameter(start, ICAL_TZID_PARAMETER) : nullptr;
        const char* name = tzid ? icalparameter_get_tzid(tzid) : nullptr;
        // No built-in zone is tried here: the result is built on the server's calendar, which must
        // define each zone that the device's properties bring in.
        icaltimezone* zone = name ? icalcomponent_get_timezone(remote, name) : nullptr;
        if (!zone)
            return;
        for (icalcomponent* d = icalcomponent_get_first_component(device, ICAL_ANY_COMPONENT); d;
             d = icalcomponent_get_next_component(device, ICAL_ANY_COMPONENT))
            rezone(d, zone, name, policy);
        return;
    }
}

void mergeComponent(icalcomponent* remote, icalcomponent* before, icalcomponent* now) {
    for (const std::set<std::string>& group : propertyGroups()) {
        // Compares the device with itself, never with the server. If the title went from "Lunch"
        // to "Late lunch" on the device while the server moved DTSTART, the SUMMARY is replaced
        // and the server's new start stays.
        if (groupText(before, group) == groupText(now, group))
            continue;
        for (icalproperty* p : propertiesIn(remote, group)) {
            // Removing only detaches the property, so it is freed separately, and in this order.
            icalcomponent_remove_property(remote, p);
            icalproperty_free(p);
        }
        // Clones are added because the device's calendar goes on owning its properties. If the
        // group is gone there, nothing is added and the field is deleted on the server's copy.
        for (icalproperty* p : propertiesIn(now, group))
            icalcomponent_add_property(remote, icalproperty_new_clone(p));
    }
    // Alarms have no key to pair them by, so a change to one replaces them all.
    if (alarmsText(before) != alarmsText(now)) {
        for (icalcomponent* a : alarmsOf(remote)) {
            icalcomponent_remove_component(remote, a);
            icalcomponent_free(a);
        }
        for (icalcomponent* a : alarmsOf(now))
            icalcomponent_add_component(remote, icalcomponent_new_clone(a));
    }
}

} // namespace

std::string mergeDeviceChanges(const std::string& remoteText, const std::string& beforeText,
                               const std::string& nowText, const poom::TimeZonePolicy& policy) {
    Calendar remote = parse(remoteText), before = parse(beforeText), now = parse(nowText);
    // The empty string tells the caller that no merge was possible; a merge that succeeds gives at
    // least the calendar itself.
    if (!remote || !before || !now)
        return {};
    // Both device texts need the same treatment: were only the present one rezoned, each unchanged
    // time would differ from its earlier self and overwrite the server's.
    rezoneLikeRemote(remote.get(), before.get(), policy);
    rezoneLikeRemote(remote.get(), now.get(), policy);
    std::map<Key, icalcomponent*> remoteItems = itemsOf(remote.get(), policy);
    std::map<Key, icalcomponent*> beforeItems = itemsOf(before.get(), policy);
    std::map<Key, icalcomponent*> nowItems = itemsOf(now.get(), policy);
    auto drop = [&](const Key& key) {
        auto found = remoteItems.find(key);
        if (found == remoteItems.end())
            return;
        icalcomponent_remove_component(remote.get(), found->second);
        icalcomponent_free(found->second);
        // The component has been freed, so its pointer must leave the map as well.
        remoteItems.erase(found);
    };
    for (const auto& [key, nowItem] : nowItems) {
        auto wasBefore = beforeItems.find(key);
        auto onRemote = remoteItems.find(key);
        if (wasBefore != beforeItems.end() && onRemote != remoteItems.end()) {
            mergeComponent(onRemote->second, wasBefore->second, nowItem);
        } else if (wasBefore == beforeItems.end() || text(wasBefore->second) != text(nowItem)) {
            // New on the device (an occurrence changed since), or one the server no longer had.
            drop(key);
            icalcomponent_add_component(remote.get(), icalcomponent_new_clone(nowItem));
        }
    }
    // What the device had and has no more: a changed occurrence deleted or set back.
    for (const auto& [key, beforeItem] : beforeItems)
        if (!nowItems.count(key))
            drop(key);
    return text(remote.get());
}

} // namespace calsync
