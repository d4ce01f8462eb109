#include "poom/zone_clock.h"

#include <libical/ical.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

namespace poom {

namespace {

// Outside these years libical's zone arithmetic is not to be trusted (and time_t may not hold it).
bool convertible(const CivilTime& c) {
    return c.year >= 1800 && c.year <= 9000;
}

} // namespace

std::optional<ZoneClock> ZoneClock::named(const std::string& name) {
    if (name.empty() || name.size() > 256)
        return std::nullopt;
    icaltimezone* found = name == "UTC" || name == "Etc/UTC" || name == "Z"
                              ? icaltimezone_get_utc_timezone()
                              : icaltimezone_get_builtin_timezone(name.c_str());
    if (!found)
        found = icaltimezone_get_builtin_timezone_from_tzid(name.c_str());
    icalerror_clear_errno();
    if (!found)
        return std::nullopt;
    ZoneClock clock;
    const char* location =
        found == icaltimezone_get_utc_timezone() ? "UTC" : icaltimezone_get_location(found);
    clock.name_ = location ? location : name;
    clock.zone_ = found;
    return clock;
}

ZoneClock ZoneClock::forStored(const std::string& name) {
    if (auto clock = named(name))
        return *clock;
    return ZoneClock();
}

std::optional<long long> ZoneClock::toUtc(LocalSeconds wall) const {
    CivilTime c = civilFromSeconds(wall);
    if (!convertible(c))
        return std::nullopt;
    if (zone_) {
        icaltimetype t = icaltime_null_time();
        t.year = c.year;
        t.month = c.month;
        t.day = c.day;
        t.hour = c.hour;
        t.minute = c.minute;
        t.second = c.second;
        time_t utc = icaltime_as_timet_with_zone(t, zone_);
        icalerror_clear_errno();
        return static_cast<long long>(utc);
    }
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
        icaltimetype local = icaltime_from_timet_with_zone(static_cast<time_t>(utc), 0, zone_);
        icalerror_clear_errno();
        return secondsFromCivil({local.year, local.month, local.day, local.hour, local.minute, local.second});
    }
    time_t when = static_cast<time_t>(utc);
    std::tm parts{};
    if (!localtime_r(&when, &parts))
        return std::nullopt;
    return secondsFromCivil(
        {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec});
}

std::optional<LocalSeconds> convertWallClock(LocalSeconds wall, const ZoneClock& from, const ZoneClock& to) {
    if (from.zone() == to.zone() && !from.isHost())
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
