/*
 * Translates locale names between LCIDs, ICU ids and host spellings, using ICU's tables for the
 * LCIDs and plain string edits for the spellings.
 */
#include "locale/lcid_map.h"

#include <unicode/uloc.h>

namespace dw::locale {

std::optional<std::string> icuIdForLcid(LCID lcid) {
    LCID language = lcid & 0xFFFF;
    // Tested after the mask, so a default LCID with sort bits is refused too.
    if (language == 0 || language == LOCALE_USER_DEFAULT || language == LOCALE_SYSTEM_DEFAULT)
        return std::nullopt;
    char id[ULOC_FULLNAME_CAPACITY];
    UErrorCode status = U_ZERO_ERROR;
    int32_t length = uloc_getLocaleForLCID(language, id, sizeof id, &status);
    // The warning means the id filled the buffer completely, leaving no room for the terminator.
    if (U_FAILURE(status) || status == U_STRING_NOT_TERMINATED_WARNING || length <= 0)
        return std::nullopt;
    return std::string(id, static_cast<std::size_t>(length));
}

LCID lcidForIcuId(const std::string& icuId) {
    return uloc_getLCID(icuId.c_str());
}

std::optional<std::string> normalizeLocaleId(const std::string& text) {
    // Cutting first lets "C.UTF-8" be recognised as "C" below.
    std::string id = text.substr(0, text.find_first_of(".@"));
    for (char& c : id)
        if (c == '-')
            c = '_';
    if (id.empty() || id == "C" || id == "POSIX")
        return std::nullopt;
    return id;
}

} // namespace dw::locale
