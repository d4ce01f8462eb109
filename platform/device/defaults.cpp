/*
 * Fills a device with its standard folders and first registry values. Each of the two functions
 * stops at the first failure, names the failing item in `error` and leaves what it had already
 * made. writeDefaultRegistry() works on whichever registry is attached, so the caller must attach
 * one first.
 */
#include "device/defaults.h"

#include <system_error>

#include "crt/utf.h"
#include "winreg.h"

namespace device {

namespace {

struct DefaultString {
    const char16_t* key;
    const char16_t* name;
    std::u16string value;
};

// Makes the key if it is missing, and closes it whether or not the value could be written.
LONG writeString(const DefaultString& entry) {
    HKEY key = nullptr;
    LONG rc = RegCreateKeyExW(HKEY_LOCAL_MACHINE, entry.key, 0, nullptr, REG_OPTION_NON_VOLATILE, 0, nullptr,
                              &key, nullptr);
    if (rc != ERROR_SUCCESS)
        return rc;
    // The size is in bytes and includes the closing zero: "Tasks Database" has 14 characters, so
    // (14 + 1) * 2 = 30.
    rc = RegSetValueExW(key, entry.name, 0, REG_SZ, reinterpret_cast<const BYTE*>(entry.value.c_str()),
                        static_cast<DWORD>((entry.value.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
    return rc;
}

} // namespace

bool makeStandardFolders(const Layout& layout, std::string& error) {
    const std::filesystem::path fs = layout.fileSystem();
    for (const std::filesystem::path& folder : {fs / "Windows", fs / "My Documents", fs / "Program Files",
                                                fs / "Temp", layout.outbox(), layout.run()}) {
        std::error_code ec;
        // Also makes missing parents, and an existing folder is no error, so this can run on a
        // device already in use.
        std::filesystem::create_directories(folder, ec);
        if (ec) {
            error = folder.string() + ": cannot be created: " + ec.message();
            return false;
        }
    }
    return true;
}

bool writeDefaultRegistry(const std::string& locale, std::string& error) {
    const std::u16string localeId = crt::fromUtf8(locale);
    const DefaultString defaults[] = {
        {u"Explorer\\Database", u"AppointmentsDatabase", u"Appointments Database"},
        {u"Explorer\\Database", u"TasksDatabase", u"Tasks Database"},
        {u"System\\Locale", u"User", localeId},
        {u"System\\Locale", u"System", localeId},
    };
    for (const DefaultString& entry : defaults) {
        LONG rc = writeString(entry);
        if (rc != ERROR_SUCCESS) {
            error = "cannot write the default registry value " + crt::toUtf8(entry.name) + " (error " +
                    std::to_string(rc) + ")";
            return false;
        }
    }
    return true;
}

} // namespace device
