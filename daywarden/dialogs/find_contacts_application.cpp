#include "dialogs/find_contacts_application.h"

#include <memory>
#include <vector>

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

// A folder reached through a link is left out: the folder it leads to is searched under its own
// path, and a link back to a parent folder would otherwise be walked without end.
bool isLink(const WIN32_FIND_DATAW& entry) {
    return (entry.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
}

// One folder being listed: its path and its open enumeration, closed with it.
struct Level {
    explicit Level(std::u16string path)
        : folder(std::move(path)), search(FindFirstFileW((folder + u"\\*.*").c_str(), &entry)) {}
    std::u16string folder;
    WIN32_FIND_DATAW entry{};
    FindHandle search;
    bool started = false;
};

} // namespace

// Depth first, without recursion and without a path buffer of fixed size: a folder nested as
// deeply as the host allows neither overflows a buffer nor the stack.
std::u16string findFileSkipping(const std::u16string& folder, const std::u16string& skip, LPCWSTR fileName) {
    std::vector<std::unique_ptr<Level>> levels;
    levels.push_back(std::make_unique<Level>(folder));
    if (!levels.back()->search.valid()) {
        return {};
    }
    while (!levels.empty()) {
        Level& level = *levels.back();
        if (level.started && !FindNextFileW(level.search.get(), &level.entry)) {
            levels.pop_back(); // the level's enumeration closes with it
            continue;
        }
        level.started = true;
        const WIN32_FIND_DATAW& entry = level.entry;
        if (entry.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
            if (isDotEntry(entry.cFileName) || isLink(entry) || sameName(entry.cFileName, skip.c_str())) {
                continue;
            }
            auto inner = std::make_unique<Level>(level.folder + u"\\" + entry.cFileName);
            if (inner->search.valid()) {
                levels.push_back(std::move(inner));
            }
        } else if (sameName(entry.cFileName, fileName)) {
            return level.folder + u"\\" + fileName;
        }
    }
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
