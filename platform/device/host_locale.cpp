#include "device/host_locale.h"

#include <cstdlib>

namespace device {

std::string localeIdFrom(std::string_view value) {
    // language[_territory][.codeset][@modifier]: ICU wants the first two parts.
    value = value.substr(0, value.find_first_of(".@"));
    if (value.empty() || value == "C" || value == "POSIX")
        return {};
    std::string id;
    for (char c : value) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        bool digit = c >= '0' && c <= '9';
        if (c == '-' || c == '_')
            id += '_';
        else if (letter || digit)
            id += c;
        else
            return {};
    }
    return id;
}

std::string hostLocale() {
    for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
        const char* value = std::getenv(variable);
        if (!value || !*value)
            continue;
        // The first variable that is set decides, even when it names the C locale.
        std::string id = localeIdFrom(value);
        return id.empty() ? "en_US" : id;
    }
    return "en_US";
}

} // namespace device
