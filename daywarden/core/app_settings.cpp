/*
 * Carries the settings between the record and its registry key, numbers as DWORDs and texts as
 * strings. A number loaded comes from the registry or else from a default, and Flags takes its
 * default from the field itself after the locale has had its say. Both directions open the key by
 * creating it, so a first run needs no preparation.
 */
#include "app_settings.h"

#include <vector>

#include "reg_key.h"
#include "wcrt.h"
#include "winnls.h"

namespace {

constexpr const WCHAR* settingsKey = u"Software\\Daywarden";

void readText(const RegKey& key, LPCWSTR name, std::u16string& field) {
    int bytes = key.readStringSize(name);
    if (bytes == -1)
        return;
    // One character more than the value holds, so that an odd byte count still fits.
    std::vector<WCHAR> text(static_cast<size_t>(bytes) / sizeof(WCHAR) + 1);
    // The read is told of only the stored bytes, so the extra element stays zero and ends a text
    // stored without a terminator.
    if (key.readString(name, text.data(), static_cast<DWORD>(bytes)) != ERROR_SUCCESS)
        return;
    field.assign(text.data()); // cut at the first zero
}

bool writeText(RegKey& key, LPCWSTR name, const std::u16string& text) {
    // The byte count includes the terminator: "abc" is stored as 8 bytes.
    return key.writeString(name, text.c_str(), static_cast<DWORD>((text.size() + 1) * sizeof(WCHAR))) ==
           ERROR_SUCCESS;
}

} // namespace

void AppSettings::load() {
    RegKey key;
    if (key.create(HKEY_CURRENT_USER, settingsKey) != ERROR_SUCCESS)
        return;
    WCHAR firstDay[16] = {};
    // The locale gives 0 for Monday. This only prepares the default: a stored Flags value replaces
    // the whole word on the next line, this bit included.
    if (GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK, firstDay, 16) > 0 && _wtoi(firstDay) == 0)
        Flags |= WeekStartsMonday;
    Flags = key.readDword(u"Flags", Flags);
    View = key.readDword(u"View", 2);
    FontSize = static_cast<WORD>(key.readDword(u"FontSize", 1));
    TSort = static_cast<WORD>(key.readDword(u"TSort", 1));
    BkColour = static_cast<WORD>(key.readDword(u"BkColour", 0));
    TaskOptions = key.readDword(u"TaskOptions", 7);
    readText(key, u"AFilter", AFilter);
    readText(key, u"TFilter", TFilter);
    readText(key, u"Peopledex", Peopledex);
}

// Nothing is rolled back: if View is refused, TaskOptions and Flags are already stored.
bool AppSettings::save() const {
    RegKey key;
    if (key.create(HKEY_CURRENT_USER, settingsKey) != ERROR_SUCCESS)
        return false;
    // A registry that refuses one value refuses the next too: stop at the first, rather than wait
    // for a locked registry once for every value.
    return key.writeDword(u"TaskOptions", TaskOptions) == ERROR_SUCCESS &&
           key.writeDword(u"Flags", Flags) == ERROR_SUCCESS &&
           key.writeDword(u"View", View) == ERROR_SUCCESS &&
           key.writeDword(u"FontSize", FontSize) == ERROR_SUCCESS &&
           key.writeDword(u"TSort", TSort) == ERROR_SUCCESS &&
           key.writeDword(u"BkColour", BkColour) == ERROR_SUCCESS && writeText(key, u"AFilter", AFilter) &&
           writeText(key, u"TFilter", TFilter) && writeText(key, u"Peopledex", Peopledex);
}

void AppSettings::setAFilter(LPCWSTR text) {
    // A std::u16string must not be assigned a null pointer, hence the test.
    AFilter = text != nullptr ? text : u"";
}

void AppSettings::setTFilter(LPCWSTR text) {
    TFilter = text != nullptr ? text : u"";
}

void AppSettings::setPeopledex(LPCWSTR text) {
    Peopledex = text != nullptr ? text : u"";
}
