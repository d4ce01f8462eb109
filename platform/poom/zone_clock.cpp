#include "poom/zone_clock.h"

#include <libical/ical.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <map>
#include <mutex>

#include "poom/tzif_zone.h"
#include "poom/zone_files.h"

namespace poom {

namespace {

// Outside these years libical's zone arithmetic is not to be trusted (and time_t may not hold it);
// the store's times came through it, so they stay refused here too.
bool convertible(const CivilTime& c) {
    return c.year >= 1800 && c.year <= 9000;
}

const TzifZone utcZone;

bool isUtcName(const std::string& name) {
    return name == "UTC" || name == "Etc/UTC" || name == "Z" || name == "GMT";
}

// The zone database's name in a TZID of libical's own form; empty when it is not one.
std::string locationOfLibicalTzid(const std::string& tzid) {
    icaltimezone* found = icaltimezone_get_builtin_timezone_from_tzid(tzid.c_str());
    icalerror_clear_errno();
    if (!found)
        return {};
    if (found == icaltimezone_get_utc_timezone())
        return "UTC";
    const char* location = icaltimezone_get_location(found);
    return location ? location : "";
}

} // namespace

std::optional<ZoneClock> ZoneClock::named(const std::string& name) {
    if (name.empty() || name.size() > 256)
        return std::nullopt;
    // A day's listing names its zones as the store keeps them and reads them from the database
    // alone; only a TZID written the way libical writes its own goes through libical.
    std::string location = !name.empty() && name[0] == '/' ? locationOfLibicalTzid(name) : name;
    ZoneClock clock;
    if (isUtcName(location)) {
        clock.name_ = "UTC";
        clock.zone_ = &utcZone;
        return clock;
    }
    clock.zone_ = zoneFile(location);
    if (!clock.zone_)
        return std::nullopt;
    clock.name_ = location;
    return clock;
}

ZoneClock ZoneClock::forStored(const std::string& name) {
    if (auto clock = named(name))
        return *clock;
    return ZoneClock();
}

_icaltimezone* ZoneClock::zone() const {
    if (!zone_)
        return nullptr;
    if (zone_ == &utcZone)
        return icaltimezone_get_utc_timezone();
    // libical looks its zones up one by one; each database zone asks once. Never destroyed, as
    // the database's zones are not.
    static std::mutex* lock = new std::mutex;
    static auto* found = new std::map<const TzifZone*, icaltimezone*>;
    std::lock_guard<std::mutex> held(*lock);
    auto [at, added] = found->try_emplace(zone_, nullptr);
    if (added) {
        at->second = icaltimezone_get_builtin_timezone(name_.c_str());
        icalerror_clear_errno();
    }
    return at->second;
}

std::optional<long long> ZoneClock::toUtc(LocalSeconds wall) const {
    CivilTime c = civilFromSeconds(wall);
    if (!convertible(c))
        return std::nullopt;
    if (zone_)
        return zone_->toUtc(wall);
    std::tm parts{};
    parts.tm_year = c.year - 1900;
    parts.tm_mon = c.month - 1;
    parts.tm_mday = c.day;
    parts.tm_hour = c.hour;
    parts.tm_min = c.minute;
    parts.tm_sec = c.second;
    parts.tm_isdst = -1;
    time_t utc = std::mktime(&parts);
    if (utc == static_cast<time_t>(-1))
        return std::nullopt;
    return static_cast<long long>(utc);
}

std::optional<LocalSeconds> ZoneClock::fromUtc(long long utc) const {
    if (zone_) {
        if (utc < -5364662400LL || utc > 221845392000LL) // 1800 to 9000
            return std::nullopt;
        return zone_->fromUtc(utc);
    }
    time_t when = static_cast<time_t>(utc);
    std::tm parts{};
    if (!localtime_r(&when, &parts))
        return std::nullopt;
    return secondsFromCivil(
        {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec});
}

std::optional<LocalSeconds> convertWallClock(LocalSeconds wall, const ZoneClock& from, const ZoneClock& to) {
    if (from.sameZone(to) && !from.isHost())
        return wall;
    std::optional<long long> utc = from.toUtc(wall);
    if (!utc)
        return std::nullopt;
    return to.fromUtc(*utc);
}

std::string hostZoneName() {
    if (const char* tz = std::getenv("TZ"); tz && *tz) {
        std::string name = tz[0] == ':' ? tz + 1 : tz;
        if (auto clock = ZoneClock::named(name))
            return clock->name();
        return {};
    }
    std::error_code ec;
    std::filesystem::path target = std::filesystem::read_symlink("/etc/localtime", ec);
    if (ec)
        return {};
    std::string text = target.string();
    std::size_t at = text.find("zoneinfo/");
    if (at == std::string::npos)
        return {};
    if (auto clock = ZoneClock::named(text.substr(at + 9)))
        return clock->name();
    return {};
}

} // namespace poom
