// FindFirstFileW / FindNextFileW / FindClose. A search lists its folder once, at the start, in
// name order; the wildcard applies to the last component of the pattern only.
#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

#include "crt/utf.h"
#include "kernel/file_info.h"
#include "kernel/file_system.h"
#include "kernel/handle_table.h"
#include "kernel/host_error.h"
#include "kernel/wildcard.h"
#include "wcrt.h"
#include "winbase.h"

namespace fs = std::filesystem;

namespace kernel {
namespace {

// A snapshot of the results with a cursor. FindFirstFileW fills it and takes the first entry, and
// FindNextFileW takes the rest, so later changes in the folder do not show up.
class FileSearch final : public KernelObject {
public:
    explicit FileSearch(std::vector<WIN32_FIND_DATAW> found) : found_(std::move(found)) {}
    bool next(WIN32_FIND_DATAW& data) {
        // At the end data and the cursor stay untouched, so further calls keep returning false.
        if (position_ >= found_.size())
            return false;
        data = found_[position_++];
        return true;
    }

private:
    std::vector<WIN32_FIND_DATAW> found_;
    size_t position_ = 0;
};

} // namespace
} // namespace kernel

HANDLE FindFirstFileW(LPCWSTR pattern, LPWIN32_FIND_DATAW data) {
    if (pattern == nullptr || data == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::u16string text = pattern;
    // "\Docs\*.txt" splits into folder "\Docs" and pattern "*.txt". Without a separator, or with
    // only a leading one, the folder part is empty, which hostPath resolves to the root.
    size_t split = text.find_last_of(u"\\/");
    std::u16string folderPart = split == text.npos ? std::u16string() : text.substr(0, split);
    std::u16string namePattern = split == text.npos ? text : text.substr(split + 1);
    auto folder = kernel::hostPath(folderPart.c_str());
    std::error_code error;
    if (!folder || !fs::is_directory(*folder, error)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // A pattern ending in a separator leaves no name to match. The colon is tested here because
    // hostPath above saw only the folder part.
    if (namePattern.empty() || namePattern.find(u':') != namePattern.npos) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }

    std::vector<std::pair<std::u16string, fs::path>> names;
    for (fs::directory_iterator it(*folder, error), end; !error && it != end; it.increment(error)) {
        std::u16string name = crt::fromUtf8(it->path().filename().string());
        // The strict comparison leaves room for the terminating zero in cFileName.
        if (name.size() < MAX_PATH && kernel::matchesWildcard(namePattern, name))
            names.emplace_back(std::move(name), it->path());
    }
    // A listing that breaks off midway fails the whole search instead of passing for a complete
    // one.
    if (error) {
        SetLastError(kernel::errorFromHost(error));
        return INVALID_HANDLE_VALUE;
    }
    // The directory iterator gives no particular order, so the sort supplies it, ignoring case.
    std::sort(names.begin(), names.end(),
              [](const auto& a, const auto& b) { return _wcsicmp(a.first.c_str(), b.first.c_str()) < 0; });
    std::vector<WIN32_FIND_DATAW> found;
    for (const auto& [name, path] : names) {
        // What a symbolic link leads to counts only when it stays on the device.
        auto described =
            kernel::hostPath((folderPart + u"\\" + name).c_str()) ? kernel::describeFile(path) : std::nullopt;
        // One entry that cannot be resolved or described is left out without failing the search.
        if (!described)
            continue;
        std::copy(name.begin(), name.end(), described->cFileName);
        described->cFileName[name.size()] = 0;
        found.push_back(*described);
    }
    // Also reached when names matched but each of them was left out above.
    if (found.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    auto search = std::make_shared<kernel::FileSearch>(std::move(found));
    // Cannot fail, since found was not empty.
    search->next(*data);
    HANDLE handle = kernel::insertObject(search);
    // The handle table signals failure with null, this function with INVALID_HANDLE_VALUE.
    return handle != nullptr ? handle : INVALID_HANDLE_VALUE;
}

BOOL FindNextFileW(HANDLE search, LPWIN32_FIND_DATAW data) {
    auto object = kernel::lookupObject<kernel::FileSearch>(search);
    if (!object || data == nullptr) {
        // The handle is judged first: with both arguments bad the error is ERROR_INVALID_HANDLE.
        SetLastError(object ? ERROR_INVALID_PARAMETER : ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (!object->next(*data)) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    return TRUE;
}

BOOL FindClose(HANDLE search) {
    // The typed lookup comes first so that a handle to another kind of object is refused and stays
    // open.
    if (!kernel::lookupObject<kernel::FileSearch>(search) || !kernel::removeObject(search)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return TRUE;
}
