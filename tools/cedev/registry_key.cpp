/*
 * Turns the KEY operand of a reg command into a root handle and a path, opens or creates that key
 * on the device, reads values from it and puts registry error codes into words. A command first
 * calls keyOperand, which rejects bad arguments through parseKeyName without touching the device,
 * and then, when it needs a handle, openKey, which connects and fills the caller's OpenKey. The
 * handle lives as long as that object. Registry codes travel as plain LONG results until openKey
 * or the command reports them.
 */
#include "registry_key.h"

#include <algorithm>
#include <cctype>

#include "crt/utf.h"

namespace cedev {

namespace {

bool sameLetters(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // toupper is undefined for negative values other than EOF, so a char above 127 has
               // to pass through unsigned char first.
               return std::toupper(static_cast<unsigned char>(x)) ==
                      std::toupper(static_cast<unsigned char>(y));
           });
}

} // namespace

std::optional<KeyName> parseKeyName(std::string_view text) {
    struct Root {
        const char* shortName;
        const char* longName;
        HKEY key;
    };
    const Root roots[] = {
        {"HKCU", "HKEY_CURRENT_USER", HKEY_CURRENT_USER},
        {"HKLM", "HKEY_LOCAL_MACHINE", HKEY_LOCAL_MACHINE},
        {"HKCR", "HKEY_CLASSES_ROOT", HKEY_CLASSES_ROOT},
        {"HKU", "HKEY_USERS", HKEY_USERS},
    };
    // Without a backslash split is npos and root is the whole text. 'hklm\Explorer' gives root
    // 'hklm', which matches HKLM, and path 'Explorer'; 'HKCUX' matches nothing, since the lengths
    // must agree.
    size_t split = text.find('\\');
    std::string_view root = text.substr(0, split);
    for (const Root& candidate : roots) {
        if (sameLetters(root, candidate.shortName) || sameLetters(root, candidate.longName)) {
            KeyName name{candidate.key, {}};
            if (split != std::string_view::npos)
                name.path = crt::fromUtf8(text.substr(split + 1));
            return name;
        }
    }
    return std::nullopt;
}

OpenKey::~OpenKey() {
    if (key_)
        RegCloseKey(key_);
}

LONG OpenKey::open(const KeyName& name) {
    return RegOpenKeyExW(name.root, name.path.c_str(), 0, KEY_READ, &key_);
}

LONG OpenKey::create(const KeyName& name) {
    return RegCreateKeyExW(name.root, name.path.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                           nullptr, &key_, nullptr);
}

LONG readValue(HKEY key, const std::u16string& name, DWORD& type, std::vector<std::uint8_t>& data) {
    // Another process may make the value larger between the size query and the read.
    for (;;) {
        DWORD bytes = 0;
        // With no buffer the call only reports the type and the size in bytes.
        LONG rc = RegQueryValueExW(key, name.c_str(), nullptr, &type, nullptr, &bytes);
        if (rc != ERROR_SUCCESS)
            return rc;
        data.resize(bytes);
        rc = RegQueryValueExW(key, name.c_str(), nullptr, &type, data.data(), &bytes);
        if (rc == ERROR_MORE_DATA)
            continue;
        // The value may also have shrunk since the size query, so data is cut to the bytes really
        // read, and emptied when this read fails.
        data.resize(rc == ERROR_SUCCESS ? bytes : 0);
        return rc;
    }
}

std::string describeError(LONG error) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        return "not found";
    case ERROR_INVALID_PARAMETER:
        return "not a valid key or value name";
    case ERROR_ACCESS_DENIED:
        return "a root key cannot be deleted";
    case ERROR_KEY_DELETED:
        return "the key was deleted meanwhile";
    case ERROR_CANTOPEN:
        return "the registry is not open";
    case ERROR_CANTREAD:
        return "the registry cannot be read";
    case ERROR_CANTWRITE:
        return "the registry cannot be written";
    default:
        return "registry error " + std::to_string(error);
    }
}

std::optional<KeyName> keyOperand(Context& context, std::size_t least, std::size_t most,
                                  std::string_view missing) {
    const std::vector<std::string>& args = context.args();
    if (args.size() < least || args.size() > most) {
        context.usage(args.size() < least ? missing : "too many arguments");
        return std::nullopt;
    }
    std::optional<KeyName> name = parseKeyName(args[0]);
    if (!name)
        context.usage("'" + args[0] + "' does not start with a root key such as HKCU or HKEY_LOCAL_MACHINE");
    return name;
}

// The failure message uses args()[0], so keyOperand must have accepted the arguments before.
bool openKey(Context& context, const KeyName& name, OpenKey& key, bool create) {
    if (!context.openDevice())
        return false;
    if (LONG rc = create ? key.create(name) : key.open(name)) {
        context.fail("key " + context.args()[0] + ": " + describeError(rc));
        return false;
    }
    return true;
}

} // namespace cedev
