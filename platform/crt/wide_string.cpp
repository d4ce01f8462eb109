// The copying, comparing and searching half of the wide-string runtime.
#include <cstdlib>
#include <cstring>

#include "wcrt.h"

size_t wcslen(const WCHAR* s) {
    const WCHAR* end = s;
    while (*end)
        ++end;
    return static_cast<size_t>(end - s);
}

// The bound is tested before the read, so an unterminated buffer of max characters is never read
// past its end.
size_t wcsnlen(const WCHAR* s, size_t max) {
    size_t n = 0;
    while (n < max && s[n])
        ++n;
    return n;
}

// The destination needs room for the source and its terminator, and the two must not overlap.
WCHAR* wcscpy(WCHAR* dst, const WCHAR* src) {
    WCHAR* out = dst;
    while ((*out++ = *src++) != 0) {
    }
    return dst;
}

// As in the C library: pads with zeros up to count and does not terminate a source that fills it.
WCHAR* wcsncpy(WCHAR* dst, const WCHAR* src, size_t count) {
    size_t i = 0;
    for (; i < count && src[i]; ++i)
        dst[i] = src[i];
    for (; i < count; ++i)
        dst[i] = 0;
    return dst;
}

WCHAR* wcscat(WCHAR* dst, const WCHAR* src) {
    wcscpy(dst + wcslen(dst), src);
    return dst;
}

// Unlike wcsncpy this always terminates, so up to count + 1 characters are written from the old
// terminator onwards.
WCHAR* wcsncat(WCHAR* dst, const WCHAR* src, size_t count) {
    WCHAR* out = dst + wcslen(dst);
    for (size_t i = 0; i < count && src[i]; ++i)
        *out++ = src[i];
    *out = 0;
    return dst;
}

// The largest size_t serves as no limit; the terminator ends the comparison.
int wcscmp(const WCHAR* a, const WCHAR* b) {
    return wcsncmp(a, b, static_cast<size_t>(-1));
}

// Orders by UTF-16 unit value and stops at a shared terminator, so nothing after it is read.
int wcsncmp(const WCHAR* a, const WCHAR* b, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
        if (!a[i])
            return 0;
    }
    return 0;
}

const WCHAR* wcschr(const WCHAR* s, WCHAR c) {
    // Matching before testing for the end lets a search for 0 return the terminator's position.
    for (;; ++s) {
        if (*s == c)
            return s;
        if (!*s)
            return nullptr;
    }
}

WCHAR* wcschr(WCHAR* s, WCHAR c) {
    return const_cast<WCHAR*>(wcschr(static_cast<const WCHAR*>(s), c));
}

const WCHAR* wcsrchr(const WCHAR* s, WCHAR c) {
    const WCHAR* found = nullptr;
    for (;; ++s) {
        if (*s == c)
            found = s;
        if (!*s)
            return found;
    }
}

WCHAR* wcsrchr(WCHAR* s, WCHAR c) {
    return const_cast<WCHAR*>(wcsrchr(static_cast<const WCHAR*>(s), c));
}

const WCHAR* wcsstr(const WCHAR* s, const WCHAR* find) {
    size_t n = wcslen(find);
    if (n == 0)
        return s;
    // Near the end of s, wcsncmp meets the terminator as a mismatch and reads no further.
    for (; *s; ++s)
        if (*s == *find && wcsncmp(s, find, n) == 0)
            return s;
    return nullptr;
}

WCHAR* wcsstr(WCHAR* s, const WCHAR* find) {
    return const_cast<WCHAR*>(wcsstr(static_cast<const WCHAR*>(s), find));
}

size_t wcsspn(const WCHAR* s, const WCHAR* accept) {
    size_t n = 0;
    // The s[n] test must come first: wcschr finds the terminator of accept when asked for 0, and
    // the scan would run past the end of s.
    while (s[n] && wcschr(accept, s[n]) != nullptr)
        ++n;
    return n;
}

size_t wcscspn(const WCHAR* s, const WCHAR* reject) {
    size_t n = 0;
    while (s[n] && wcschr(reject, s[n]) == nullptr)
        ++n;
    return n;
}

// Splits the string in place, keeping its position per thread, so two strings cannot be tokenized
// in alternation on one thread. Runs of delimiters count as one: "a,,b" split at commas gives "a"
// with next at ",b", then "b", then null.
WCHAR* wcstok(WCHAR* s, const WCHAR* delimiters) {
    thread_local WCHAR* next = nullptr;
    if (s == nullptr)
        s = next;
    if (s == nullptr)
        return nullptr;
    s += wcsspn(s, delimiters);
    if (!*s) {
        next = nullptr;
        return nullptr;
    }
    WCHAR* end = s + wcscspn(s, delimiters);
    if (*end) {
        *end = 0;
        next = end + 1;
    } else {
        next = nullptr;
    }
    return s;
}

// The copy comes from malloc and belongs to the caller, who releases it with free; null means a
// null source or a failed allocation.
WCHAR* _wcsdup(const WCHAR* s) {
    if (s == nullptr)
        return nullptr;
    size_t bytes = (wcslen(s) + 1) * sizeof(WCHAR);
    auto* copy = static_cast<WCHAR*>(std::malloc(bytes));
    if (copy != nullptr)
        std::memcpy(copy, s, bytes);
    return copy;
}
