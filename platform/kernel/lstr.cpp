// The kernel's own string functions. The comparisons sort as people read: letters compare
// without regard to case first, and only equal words are then told apart by case, lower case
// first (lstrcmpW); lstrcmpiW stops after the first step. Null strings count as empty.
#include "wcrt.h"
#include "winbase.h"

namespace {

const WCHAR* orEmpty(LPCWSTR s) {
    return s != nullptr ? s : u"";
}

int sign(int value) {
    return value < 0 ? -1 : value > 0 ? 1 : 0;
}

} // namespace

int lstrlenW(LPCWSTR s) {
    return s != nullptr ? static_cast<int>(wcslen(s)) : 0;
}

int lstrcmpiW(LPCWSTR a, LPCWSTR b) {
    return sign(_wcsicmp(orEmpty(a), orEmpty(b)));
}

int lstrcmpW(LPCWSTR a, LPCWSTR b) {
    a = orEmpty(a);
    b = orEmpty(b);
    if (int primary = _wcsicmp(a, b); primary != 0)
        return sign(primary);
    for (; *a; ++a, ++b) {
        if (*a != *b) // the same letter in another case: the lower-case one first
            return towlower(*a) == *a ? -1 : 1;
    }
    return 0;
}

LPWSTR lstrcpyW(LPWSTR dst, LPCWSTR src) {
    return wcscpy(dst, orEmpty(src));
}

// At most count - 1 characters and always a terminator; nothing at all when count is 0.
LPWSTR lstrcpynW(LPWSTR dst, LPCWSTR src, int count) {
    if (count <= 0)
        return dst;
    src = orEmpty(src);
    int i = 0;
    for (; i < count - 1 && src[i]; ++i)
        dst[i] = src[i];
    dst[i] = 0;
    return dst;
}

LPWSTR lstrcatW(LPWSTR dst, LPCWSTR src) {
    return wcscat(dst, orEmpty(src));
}
