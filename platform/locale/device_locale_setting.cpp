/*
 * Reads one registry string that names a locale and turns it into an ICU id. The value is queried
 * into a stack buffer and, if too long, a heap one, then narrowed and passed to normalizeLocaleId;
 * failures yield nullopt.
 */
#include "locale/device_locale_setting.h"

#include <vector>

#include "locale/lcid_map.h"
#include "winreg.h"

namespace dw::locale {
namespace {

// Closes the key on each early return of deviceLocaleId; copying is off because two owners would
// close one handle twice.
class OpenKey {
public:
    explicit OpenKey(const WCHAR* path) {
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, path, 0, KEY_QUERY_VALUE, &key_) != ERROR_SUCCESS)
            key_ = nullptr;
    }
    ~OpenKey() {
        if (key_ != nullptr)
            RegCloseKey(key_);
    }
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

} // namespace

std::optional<std::string> deviceLocaleId(DefaultLocale which) {
    OpenKey key(u"System\\Locale");
    if (key.get() == nullptr)
        return std::nullopt;
    const WCHAR* name = which == DefaultLocale::User ? u"User" : u"System";
    // Locale ids are short; a longer value is read in a second try with the size the registry gives.
    WCHAR small[32];
    DWORD type = 0;
    DWORD bytes = sizeof small;
    std::vector<WCHAR> large;
    WCHAR* text = small;
    LONG result = RegQueryValueExW(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(small), &bytes);
    if (result == ERROR_MORE_DATA) {
        // bytes now holds the required size. If the value outgrows even this buffer meanwhile, the
        // second query fails and no id results.
        large.resize(bytes / sizeof(WCHAR) + 1);
        bytes = static_cast<DWORD>(large.size() * sizeof(WCHAR));
        result =
            RegQueryValueExW(key.get(), name, nullptr, &type, reinterpret_cast<BYTE*>(large.data()), &bytes);
        text = large.data();
    }
    if (result != ERROR_SUCCESS || type != REG_SZ)
        return std::nullopt;
    std::string id;
    // A REG_SZ value may be stored without its terminator, so the byte count bounds the loop too.
    for (DWORD i = 0; i < bytes / sizeof(WCHAR) && text[i] != 0; ++i) {
        if (text[i] > 0x7F)
            return std::nullopt; // locale ids are ASCII
        id += static_cast<char>(text[i]);
    }
    return normalizeLocaleId(id);
}

} // namespace dw::locale
