// cedev reg list KEY: the subkeys and values of a key, one a line, tab-separated:
//     key     NAME
//     TYPE    NAME    DATA
#include <ostream>

#include "command.h"
#include "crt/utf.h"
#include "registry/key_path.h"
#include "registry_key.h"
#include "value_text.h"

namespace cedev {

namespace {

int regList(Context& context) {
    std::optional<KeyName> name = keyOperand(context, 1, 1, "KEY is missing");
    if (!name)
        return BadArguments;
    OpenKey key;
    if (!openKey(context, *name, key))
        return Failure;

    // One buffer serves subkey names and value names alike; the extra character leaves room for
    // the terminating null that the enumeration calls write.
    std::u16string buffer(registry::maxValueNameChars + 1, u'\0');
    LONG rc = ERROR_SUCCESS;
    for (DWORD i = 0;; ++i) {
        // The call overwrites chars with the length of the name it returned, so the full capacity
        // has to be given again on each round.
        DWORD chars = static_cast<DWORD>(buffer.size());
        rc = RegEnumKeyExW(key.get(), i, buffer.data(), &chars, nullptr, nullptr, nullptr, nullptr);
        if (rc != ERROR_SUCCESS)
            break;
        context.out() << "key\t" << crt::toUtf8(std::u16string_view(buffer.data(), chars)) << '\n';
    }
    // Runs only when the subkeys ended with ERROR_NO_MORE_ITEMS; another code skips the values and
    // reaches the failure below.
    for (DWORD i = 0; rc == ERROR_NO_MORE_ITEMS; ++i) {
        DWORD chars = static_cast<DWORD>(buffer.size());
        rc = RegEnumValueW(key.get(), i, buffer.data(), &chars, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS)
            break;
        if (rc != ERROR_SUCCESS)
            break;
        std::u16string valueName(buffer.data(), chars);
        DWORD type = 0;
        std::vector<std::uint8_t> data;
        rc = readValue(key.get(), valueName, type, data);
        if (rc != ERROR_SUCCESS)
            break;
        context.out() << typeName(type) << '\t' << (valueName.empty() ? "(default)" : crt::toUtf8(valueName))
                      << '\t' << valueText(type, data, ";") << '\n';
        // readValue left ERROR_SUCCESS in rc, which would end the loop after one value, so the
        // code that the loop condition expects is put back.
        rc = ERROR_NO_MORE_ITEMS;
    }
    if (rc != ERROR_NO_MORE_ITEMS)
        return context.fail("key " + context.args()[0] + ": " + describeError(rc));
    return Ok;
}

Registration registration({"reg list", "KEY", "lists a key's subkeys and values", regList});

} // namespace

} // namespace cedev
