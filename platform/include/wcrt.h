// The device's wide-character C runtime, on UTF-16 (char16_t) strings.
// Overloads of the C library's names for WCHAR; the host's wchar_t functions stay untouched.
#pragma once

// The C++ library's own wide-character declarations come first: its std:: using-declarations then
// name only the wchar_t functions, so the WCHAR overloads below cannot make them ambiguous (std::stol
// on a std::wstring takes the address of wcstol).
#include <cstdarg>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <string>

#include "windef.h"

size_t wcslen(const WCHAR* s);
size_t wcsnlen(const WCHAR* s, size_t max);
WCHAR* wcscpy(WCHAR* dst, const WCHAR* src);
WCHAR* wcsncpy(WCHAR* dst, const WCHAR* src, size_t count);
WCHAR* wcscat(WCHAR* dst, const WCHAR* src);
WCHAR* wcsncat(WCHAR* dst, const WCHAR* src, size_t count);
int wcscmp(const WCHAR* a, const WCHAR* b);
int wcsncmp(const WCHAR* a, const WCHAR* b, size_t count);
// Case-insensitive for the Latin letters and the Latin-1 supplement, as the device compares names.
int _wcsicmp(const WCHAR* a, const WCHAR* b);
int _wcsnicmp(const WCHAR* a, const WCHAR* b, size_t count);
const WCHAR* wcschr(const WCHAR* s, WCHAR c);
WCHAR* wcschr(WCHAR* s, WCHAR c);
const WCHAR* wcsrchr(const WCHAR* s, WCHAR c);
WCHAR* wcsrchr(WCHAR* s, WCHAR c);
const WCHAR* wcsstr(const WCHAR* s, const WCHAR* find);
WCHAR* wcsstr(WCHAR* s, const WCHAR* find);
size_t wcsspn(const WCHAR* s, const WCHAR* accept);
size_t wcscspn(const WCHAR* s, const WCHAR* reject);
// The device's two-argument form: the position is kept per thread between calls.
WCHAR* wcstok(WCHAR* s, const WCHAR* delimiters);
WCHAR* _wcsdup(const WCHAR* s); // free() the result
long wcstol(const WCHAR* s, WCHAR** end, int base);
unsigned long wcstoul(const WCHAR* s, WCHAR** end, int base);
int _wtoi(const WCHAR* s);
long _wtol(const WCHAR* s);
WCHAR towlower(WCHAR c);
WCHAR towupper(WCHAR c);
int iswspace(WCHAR c);
int iswdigit(WCHAR c);
int iswalpha(WCHAR c);
WCHAR* _wcslwr(WCHAR* s);
WCHAR* _wcsupr(WCHAR* s);
WCHAR* _itow(int value, WCHAR* buffer, int radix);

// Formatting: %d %i %u %x %X %c %s %S (a narrow string) %ls %hs %% with flags (- 0 + space #),
// width and precision (also *); l and h size prefixes. The buffer of wsprintfW holds at most 1024
// characters, as on the device; the n forms never write past their capacity and always terminate.
int wsprintfW(LPWSTR buffer, LPCWSTR format, ...);
int wvsprintfW(LPWSTR buffer, LPCWSTR format, va_list args);
int _snwprintf(WCHAR* buffer, size_t capacity, const WCHAR* format, ...);
int _vsnwprintf(WCHAR* buffer, size_t capacity, const WCHAR* format, va_list args);
