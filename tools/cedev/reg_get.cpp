// cedev reg get KEY [VALUE]: prints a value's data.
#include <ostream>

#include "command.h"
#include "crt/utf.h"
#include "registry_key.h"
#include "value_text.h"

namespace cedev {

namespace {

// Parses the key name, opens the device and the key, then lets readValue fetch the raw bytes and
// valueText turn them into text. Each step returns at its first failure, so nothing is printed
// unless the whole value was read.
int regGet(Context& context) {
    const auto& args = context.args();
    if (args.empty() || args.size() > 2)
        return context.usage(args.empty() ? "KEY is missing" : "too many arguments");
    std::optional<KeyName> name = parseKeyName(args[0]);
    if (!name)
        return context.usage("'" + args[0] +
                             "' does not start with a root key such as HKCU or HKEY_LOCAL_MACHINE");
    if (!context.openDevice())
        return Failure;
    OpenKey key;
    if (LONG rc = key.open(*name))
        return context.fail("key " + args[0] + ": " + describeError(rc));
    // An empty name stands for the key's default value, so leaving VALUE out and passing an empty
    // one give the same result.
    const std::string valueName = args.size() > 1 ? args[1] : "";
    DWORD type = 0;
    std::vector<std::uint8_t> data;
    if (LONG rc = readValue(key.get(), crt::fromUtf8(valueName), type, data))
        return context.fail("value " + (valueName.empty() ? "(default)" : "'" + valueName + "'") + " of " +
                            args[0] + ": " + describeError(rc));
    // No separator is passed, so the strings of a multi-string come out on lines of their own,
    // unlike in reg list.
    context.out() << valueText(type, data) << '\n';
    return Ok;
}

Registration registration({"reg get", "KEY [VALUE]",
                           "prints a registry value (the key's default one without VALUE)", regGet});

} // namespace

} // namespace cedev
