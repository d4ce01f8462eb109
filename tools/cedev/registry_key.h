// Registry keys as cedev's command lines name them: 'HKCU\Software\Daywarden',
// 'HKEY_LOCAL_MACHINE\Explorer\Database', a root alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "winreg.h"

namespace cedev {

struct KeyName {
    HKEY root = nullptr;
    std::u16string path; // below the root, empty for the root itself
};

// Nothing when the text does not start with a known root.
std::optional<KeyName> parseKeyName(std::string_view text);

// An open key, closed at the end of its scope.
class OpenKey {
public:
    OpenKey() = default;
    ~OpenKey();
    OpenKey(const OpenKey&) = delete;
    OpenKey& operator=(const OpenKey&) = delete;

    LONG open(const KeyName& name);
    LONG create(const KeyName& name);
    HKEY get() const { return key_; }

private:
    HKEY key_ = nullptr;
};

// Reads a value whole, whatever its size.
LONG readValue(HKEY key, const std::u16string& name, DWORD& type, std::vector<std::uint8_t>& data);

// What a registry error code means, for messages.
std::string describeError(LONG error);

} // namespace cedev
