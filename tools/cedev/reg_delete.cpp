// cedev reg delete KEY [VALUE]: deletes a value, or a key with everything below it.
#include "command.h"
#include "crt/utf.h"
#include "registry_key.h"

namespace cedev {

namespace {

// Arguments are checked before the device is opened, so a mistyped command ends without needing
// one.
int regDelete(Context& context) {
    const auto& args = context.args();
    if (args.empty() || args.size() > 2)
        return context.usage(args.empty() ? "KEY is missing" : "too many arguments");
    std::optional<KeyName> name = parseKeyName(args[0]);
    if (!name)
        return context.usage("'" + args[0] +
                             "' does not start with a root key such as HKCU or HKEY_LOCAL_MACHINE");
    if (name->path.empty() && args.size() == 1)
        return context.usage("a root key cannot be deleted");
    if (!context.openDevice())
        return Failure;
    // The number of arguments decides, not their text: an empty VALUE still takes the value branch
    // below and leaves the key in place.
    if (args.size() == 1) {
        if (LONG rc = RegDeleteKeyW(name->root, name->path.c_str()))
            return context.fail("key " + args[0] + ": " + describeError(rc));
        return Ok;
    }
    // Opened rather than created, so a missing key is reported instead of being made just to
    // delete from it.
    OpenKey key;
    if (LONG rc = key.open(*name))
        return context.fail("key " + args[0] + ": " + describeError(rc));
    if (LONG rc = RegDeleteValueW(key.get(), crt::fromUtf8(args[1]).c_str()))
        return context.fail("value '" + args[1] + "' of " + args[0] + ": " + describeError(rc));
    return Ok;
}

Registration registration({"reg delete", "KEY [VALUE]", "deletes a value, or a key with all its subkeys",
                           regDelete});

} // namespace

} // namespace cedev
