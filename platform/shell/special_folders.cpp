// The shell's special folders, as device paths.
#include <algorithm>

#include "aygshell.h"
#include "wcrt.h"
#include "winbase.h"

namespace {

// The result points at a string literal, so nobody frees it. Null marks a folder without a path
// here, which the caller reports as ERROR_INVALID_PARAMETER.
const WCHAR* folderPath(int folder) {
    switch (folder) {
    case CSIDL_PERSONAL:
        return u"\\My Documents";
    case CSIDL_PROGRAMS:
        return u"\\Windows\\Start Menu\\Programs";
    case CSIDL_FAVORITES:
        return u"\\Windows\\Favorites";
    case CSIDL_STARTUP:
        return u"\\Windows\\StartUp";
    case CSIDL_RECENT:
        return u"\\Windows\\Recent";
    case CSIDL_STARTMENU:
        return u"\\Windows\\Start Menu";
    case CSIDL_DESKTOPDIRECTORY:
        return u"\\Windows\\Desktop";
    case CSIDL_FONTS:
        return u"\\Windows\\Fonts";
    default:
        return nullptr;
    }
}

} // namespace

// path receives at most MAX_PATH characters. With create, a missing folder is made (with its
// parents).
BOOL SHGetSpecialFolderPath(HWND, LPWSTR path, int folder, BOOL create) {
    const WCHAR* found = folderPath(folder);
    if (path == nullptr || found == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // One place is kept for the terminator, so the caller's buffer must hold MAX_PATH characters.
    std::size_t n = std::min<std::size_t>(wcslen(found), MAX_PATH - 1);
    std::copy_n(found, n, path);
    path[n] = 0;
    // Without create the path is returned with no check that the folder exists. With it, path is
    // already filled in even if a directory cannot be made.
    if (create) {
        std::u16string part;
        // Runs one step past the last character so that the full path is handled like its parents.
        // For \Windows\Fonts, part is \Windows at the second backslash and the whole path at i ==
        // n; at the leading backslash it is still empty and is skipped.
        for (std::size_t i = 0; i <= n; ++i) {
            if ((i == n || path[i] == u'\\') && !part.empty()) {
                if (GetFileAttributesW(part.c_str()) == INVALID_FILE_ATTRIBUTES &&
                    !CreateDirectoryW(part.c_str(), nullptr)) {
                    return FALSE;
                }
            }
            if (i < n) {
                part.push_back(path[i]);
            }
        }
    }
    return TRUE;
}
