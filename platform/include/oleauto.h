// OLE automation: BSTR strings, automation dates and VARIANT_BOOL.
#pragma once

#include "windef.h"
#include "winerror.h"

// Days since 1899-12-30 00:00; the fraction is the time of day, whatever the sign of the day.
using DATE = double;
using BSTR = OLECHAR*;
using VARIANT_BOOL = short;
#define VARIANT_TRUE (static_cast<VARIANT_BOOL>(-1))
#define VARIANT_FALSE (static_cast<VARIANT_BOOL>(0))

// A BSTR is length-prefixed (a 32-bit byte count before the first character) and zero-terminated.
BSTR SysAllocString(const OLECHAR* text);
BSTR SysAllocStringLen(const OLECHAR* text, UINT characters);
BSTR SysAllocStringByteLen(const char* bytes, UINT length);
INT SysReAllocString(BSTR* target, const OLECHAR* text);
void SysFreeString(BSTR text);
UINT SysStringLen(BSTR text);
UINT SysStringByteLen(BSTR text);

INT SystemTimeToVariantTime(LPSYSTEMTIME systemTime, DATE* variantTime);
INT VariantTimeToSystemTime(DATE variantTime, LPSYSTEMTIME systemTime);
