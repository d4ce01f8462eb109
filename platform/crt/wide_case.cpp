// Character classes and case mapping. The device compares names case-insensitively for the Latin
// letters and the Latin-1 supplement; other characters map to themselves.
#include "wcrt.h"

namespace {

bool isLatin1Upper(WCHAR c) {
    return (c >= u'A' && c <= u'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
}
bool isLatin1Lower(WCHAR c) {
    return (c >= u'a' && c <= u'z') || (c >= 0xDF && c <= 0xFF && c != 0xF7);
}

} // namespace

WCHAR towlower(WCHAR c) {
    return isLatin1Upper(c) ? static_cast<WCHAR>(c + 0x20) : c;
}

// U+00DF and U+00FF have no upper case within Latin-1 and stay as they are.
WCHAR towupper(WCHAR c) {
    return isLatin1Lower(c) && c != 0xDF && c != 0xFF ? static_cast<WCHAR>(c - 0x20) : c;
}

int iswspace(WCHAR c) {
    return c == u' ' || (c >= 0x09 && c <= 0x0D) || c == 0xA0;
}

int iswdigit(WCHAR c) {
    return c >= u'0' && c <= u'9';
}

int iswalpha(WCHAR c) {
    return isLatin1Upper(c) || isLatin1Lower(c) || c == 0xAA || c == 0xB5 || c == 0xBA;
}

int _wcsicmp(const WCHAR* a, const WCHAR* b) {
    return _wcsnicmp(a, b, static_cast<size_t>(-1));
}

int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        WCHAR x = towlower(a[i]);
        WCHAR y = towlower(b[i]);
        if (x != y)
            return x < y ? -1 : 1;
        if (!x)
            return 0;
    }
    return 0;
}

WCHAR* _wcslwr(WCHAR* s) {
    for (WCHAR* p = s; *p; ++p)
        *p = towlower(*p);
    return s;
}

WCHAR* _wcsupr(WCHAR* s) {
    for (WCHAR* p = s; *p; ++p)
        *p = towupper(*p);
    return s;
}
