// cedev reg delete KEY [VALUE]: deletes a value, or a key with everything below it.
#include "command.h"
#include "crt/utf.h"
#include "registry_key.h"

namespace cedev {

namespace {

int regDelete(Context& context) {
    std::optional<KeyName> name = keyOperand(context, 1, 2, "KEY is missing");
    if (!name)
        return BadArguments;
    const auto& args = context.args();
    // Both 'HKCU' and 'HKCU\' come out of parseKeyName with an empty path and are refused here,
    // before the device is opened. With VALUE given a root is accepted, since only that value
    // goes.
    if (name->path.empty() && args.size() == 1)
        return context.usage("a root key cannot be deleted");
    if (args.size() == 1) {
        if (!context.openDevice())
            return Failure;
        if (LONG rc = RegDeleteKeyW(name->root, name->path.c_str()))
            return context.fail("key " + args[0] + ": " + describeError(rc));
        return Ok;
    }
    OpenKey key;
    // create stays false, so deleting a value under a missing key reports the key instead of
    // making an empty one.
    if (!openKey(context, *name, key))
        return Failure;
    if (LONG rc = RegDeleteValueW(key.get(), crt::fromUtf8(args[1]).c_str()))
        return context.fail("value '" + args[1] + "' of " + args[0] + ": " + describeError(rc));
    return Ok;
}

Registration registration({"reg delete", "KEY [VALUE]", "deletes a value, or a key with all its subkeys",
                           regDelete});

} // namespace

} // namespace cedev
