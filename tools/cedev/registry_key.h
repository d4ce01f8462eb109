// Registry keys as cedev's command lines name them: 'HKCU\Software\Daywarden',
// 'HKEY_LOCAL_MACHINE\Explorer\Database', a root alone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "command.h"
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

// The operands of a reg command, checked before the device is opened: `least` to `most` of them
// (`missing` is said when there are fewer) and the first one, KEY, naming a key. Nothing, with the
// command's usage reported, when they are wrong.
std::optional<KeyName> keyOperand(Context& context, std::size_t least, std::size_t most,
                                  std::string_view missing);

// Opens the device, then the key named by the KEY operand (created when missing with `create`).
// False, with the failure reported, when either cannot be opened.
bool openKey(Context& context, const KeyName& name, OpenKey& key, bool create = false);

} // namespace cedev
