#include "poom/windows_zone_name.h"

#include <unicode/ucal.h>
#include <unicode/ustring.h>

#include <map>
#include <mutex>

namespace poom {

namespace {

std::optional<std::string> lookUp(const std::string& windowsName) {
    UErrorCode status = U_ZERO_ERROR;
    UChar name[128];
    int32_t nameLength = 0;
    u_strFromUTF8(name, 128, &nameLength, windowsName.data(), static_cast<int32_t>(windowsName.size()),
                  &status);
    if (U_FAILURE(status) || nameLength >= 128)
        return std::nullopt;
    // "001", the world, gives each Windows zone's main database zone.
    UChar id[128];
    int32_t idLength = ucal_getTimeZoneIDForWindowsID(name, nameLength, "001", id, 128, &status);
    if (U_FAILURE(status) || idLength <= 0 || idLength >= 128)
        return std::nullopt;
    char utf8[256];
    int32_t utf8Length = 0;
    u_strToUTF8(utf8, sizeof utf8, &utf8Length, id, idLength, &status);
    if (U_FAILURE(status) || utf8Length >= static_cast<int32_t>(sizeof utf8))
        return std::nullopt;
    return std::string(utf8, static_cast<size_t>(utf8Length));
}

} // namespace

std::optional<std::string> zoneOfWindowsName(const std::string& windowsName) {
    // An Outlook file names its zone on every time of every item; ICU opens its table each time.
    static std::mutex mutex;
    static std::map<std::string, std::optional<std::string>> known;
    std::lock_guard lock(mutex);
    auto found = known.find(windowsName);
    if (found == known.end())
        found = known.emplace(windowsName, lookUp(windowsName)).first;
    return found->second;
}

} // namespace poom
