/*
 * Walks the file tree for one file name, one level of recursion per folder, and hands the first
 * hit straight back up through every level. findContactsApplication works out the folder name to
 * leave out and starts the walk at the root; an empty string means nothing was found.
 */
#include "dialogs/find_contacts_application.h"

#include <aygshell.h>

#include "core/owned_handle.h"

namespace {

bool sameName(LPCWSTR a, LPCWSTR b) {
    return CompareStringW(LOCALE_USER_DEFAULT, 0, a, -1, b, -1) == CSTR_EQUAL;
}

// The platform's own listing has no "." and ".."; a file system that gives them must not be
// searched round in a circle.
bool isDotEntry(LPCWSTR name) {
    // A longer name that only starts with dots is an ordinary entry: for "..x" name[2] is 'x', not
    // zero, so the test fails.
    return name[0] == u'.' && (name[1] == 0 || (name[1] == u'.' && name[2] == 0));
}

using FindHandle = OwnedHandle<FindClose>;

std::u16string joinPath(const std::u16string& folder, LPCWSTR name) {
    WCHAR path[MAX_PATH * 2];
    // An empty folder stands for the root, so "" and "Windows" give "\Windows", and the next level
    // gives "\Windows\name" with no doubled backslash.
    wsprintfW(path, u"%s\\%s", folder.c_str(), name);
    return path;
}

} // namespace

std::u16string findFileSkipping(const std::u16string& folder, const std::u16string& skip, LPCWSTR fileName) {
    WCHAR pattern[MAX_PATH * 2];
    wsprintfW(pattern, u"%s\\*.*", folder.c_str());
    WIN32_FIND_DATAW entry{};
    FindHandle search(FindFirstFileW(pattern, &entry));
    if (!search.valid()) {
        return {};
    }
    do {
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (isDotEntry(entry.cFileName) || sameName(entry.cFileName, skip.c_str())) {
                // In a do-while loop, continue still runs the condition, so FindNextFileW moves on
                // to the next entry.
                continue;
            }
            std::u16string found = findFileSkipping(joinPath(folder, entry.cFileName), skip, fileName);
            if (!found.empty()) {
                return found;
            }
        } else if (sameName(entry.cFileName, fileName)) {
            return joinPath(folder, fileName);
        }
    } while (FindNextFileW(search.get(), &entry));
    return {};
}

std::u16string findContactsApplication() {
    WCHAR documents[MAX_PATH + 1] = {};
    SHGetSpecialFolderPath(GetDesktopWindow(), documents, CSIDL_PERSONAL, FALSE);
    // The folder's name without its leading backslash: the name skipped at every level.
    std::u16string skip = documents[0] != 0 ? std::u16string(documents + 1) : std::u16string();
    // An empty skip name leaves no folder out, since no listed entry has an empty name.
    return findFileSkipping(u"", skip, u"Peopledex.exe");
}
