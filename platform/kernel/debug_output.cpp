#include <cstdio>
#include <cstdlib>

#include "crt/utf.h"
#include "winbase.h"

// Debug output reaches stderr only when DAYWARDEN_DEBUG is set, so that normal runs stay quiet.
void OutputDebugStringW(LPCWSTR text) {
    if (text == nullptr || std::getenv("DAYWARDEN_DEBUG") == nullptr)
        return;
    std::string utf8 = crt::toUtf8(text);
    std::fwrite(utf8.data(), 1, utf8.size(), stderr);
    std::fflush(stderr);
}
