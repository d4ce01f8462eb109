// cedev reg get KEY [VALUE]: prints a value's data.
#include <ostream>

#include "command.h"
#include "crt/utf.h"
#include "registry_key.h"
#include "value_text.h"

namespace cedev {

namespace {

int regGet(Context& context) {
    std::optional<KeyName> name = keyOperand(context, 1, 2, "KEY is missing");
    if (!name)
        return BadArguments;
    OpenKey key;
    if (!openKey(context, *name, key))
        return Failure;
    const auto& args = context.args();
    // Leaving VALUE out and passing it empty both end as an empty name, which the failure message
    // shows as (default).
    const std::string valueName = args.size() > 1 ? args[1] : "";
    DWORD type = 0;
    std::vector<std::uint8_t> data;
    // readValue sizes data itself and returns nonzero on failure, so the command prints either the
    // whole value or an error, with no partial data in the output.
    if (LONG rc = readValue(key.get(), crt::fromUtf8(valueName), type, data))
        return context.fail("value " + (valueName.empty() ? "(default)" : "'" + valueName + "'") + " of " +
                            args[0] + ": " + describeError(rc));
    context.out() << valueText(type, data) << '\n';
    return Ok;
}

Registration registration({"reg get", "KEY [VALUE]",
                           "prints a registry value (the key's default one without VALUE)", regGet});

} // namespace

} // namespace cedev
