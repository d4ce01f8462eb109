#include "locale/host_locale.h"

#include <cstdlib>

#include "locale/lcid_map.h"

namespace dw::locale {

std::string hostLocaleId() {
    for (const char* name : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(name);
        if (value == nullptr || *value == '\0')
            continue;
        // POSIX: the first variable that is set decides, even when it names no locale ("C").
        return normalizeLocaleId(value).value_or("en_US");
    }
    return "en_US";
}

} // namespace dw::locale
