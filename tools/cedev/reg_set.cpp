// cedev reg set KEY VALUE dword N|string TEXT: writes a value, creating the key when missing.
#include <charconv>
#include <cstring>

#include "command.h"
#include "crt/utf.h"
#include "registry_key.h"

namespace cedev {

namespace {

// A DWORD in decimal or with 0x in hex.
std::optional<DWORD> parseDword(const std::string& text) {
    int base = 10;
    std::string_view digits = text;
    // from_chars accepts no 0x prefix, so it is cut off here: '0x10' becomes '10' in base 16,
    // giving 16.
    if (digits.starts_with("0x") || digits.starts_with("0X")) {
        base = 16;
        digits.remove_prefix(2);
    }
    DWORD value = 0;
    auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
    // The whole text must be used: '12x' stops early, '0x' leaves no digits, '-1' is no unsigned
    // number and 4294967296 overflows, so all four give nothing.
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size())
        return std::nullopt;
    return value;
}

int regSet(Context& context) {
    std::optional<KeyName> name = keyOperand(context, 4, 4, "KEY, VALUE, a type and the data are needed");
    if (!name)
        return BadArguments;
    const auto& args = context.args();
    const std::string& type = args[2];
    // The data is built in full before openKey, so a bad number or an unknown type neither opens
    // the device nor creates the key.
    std::vector<BYTE> data;
    DWORD regType = REG_NONE;
    if (type == "dword") {
        std::optional<DWORD> value = parseDword(args[3]);
        if (!value)
            return context.usage("'" + args[3] +
                                 "' is not a number from 0 to 4294967295 (or 0x0 to 0xffffffff)");
        regType = REG_DWORD;
        data.resize(sizeof(DWORD));
        std::memcpy(data.data(), &*value, sizeof(DWORD));
    } else if (type == "string") {
        std::u16string text = crt::fromUtf8(args[3]);
        regType = REG_SZ;
        // A string is stored with its terminating null: 'ab' takes (2 + 1) * 2 = 6 bytes. c_str()
        // guarantees that the extra character is there to copy.
        data.resize((text.size() + 1) * sizeof(char16_t));
        std::memcpy(data.data(), text.c_str(), data.size());
    } else {
        return context.usage("unknown type '" + type + "' (dword or string)");
    }
    OpenKey key;
    // Passing true creates a missing key; if the write below then fails, the new key stays.
    if (!openKey(context, *name, key, true))
        return Failure;
    if (LONG rc = RegSetValueExW(key.get(), crt::fromUtf8(args[1]).c_str(), 0, regType, data.data(),
                                 static_cast<DWORD>(data.size())))
        return context.fail("value '" + args[1] + "' of " + args[0] + ": " + describeError(rc));
    return Ok;
}

Registration registration({"reg set", "KEY VALUE dword N|string TEXT",
                           "writes a registry value, creating the key when missing", regSet});

} // namespace

} // namespace cedev
