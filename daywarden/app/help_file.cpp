/*
 * Compares the guide embedded in the program with the file on the device and rewrites the file
 * only when they differ, so an ordinary start reads but does not write. sameAsInstalled releases
 * its read handle on return, before installHelpFile opens the file for writing.
 */
#include "app/help_file.h"

#include <algorithm>
#include <vector>

#include "core/owned_handle.h"
#include "res/resource.h"

namespace {

constexpr const WCHAR* HelpFilePath = u"\\Windows\\Daywarden.htm";

using FileHandle = OwnedHandle<CloseHandle>;

// Share mode 0 makes each open exclusive: while one handle is open, a second open of the file
// fails.
HANDLE openFile(DWORD access, DWORD creation) {
    return CreateFileW(HelpFilePath, access, 0, nullptr, creation, FILE_ATTRIBUTE_NORMAL, nullptr);
}

// Whether the file on the device holds exactly these bytes.
bool sameAsInstalled(const BYTE* guide, DWORD size) {
    FileHandle file(openFile(GENERIC_READ, OPEN_EXISTING));
    // A missing file counts as different, and a size mismatch settles the answer without reading
    // any content.
    if (!file.valid() || GetFileSize(file.get(), nullptr) != size) {
        return false;
    }
    std::vector<BYTE> installed(size);
    DWORD read = 0;
    return ReadFile(file.get(), installed.data(), size, &read, nullptr) && read == size &&
           std::equal(installed.begin(), installed.end(), guide);
}

} // namespace

bool installHelpFile(HINSTANCE instance) {
    HRSRC found = FindResourceW(instance, MAKEINTRESOURCEW(IDR_HELP_FILE), RT_RCDATA);
    HGLOBAL loaded = found != nullptr ? LoadResource(instance, found) : nullptr;
    const auto* guide = static_cast<const BYTE*>(loaded != nullptr ? LockResource(loaded) : nullptr);
    if (guide == nullptr) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return false;
    }
    DWORD size = SizeofResource(instance, found);
    if (sameAsInstalled(guide, size)) {
        return true;
    }
    FileHandle file(openFile(GENERIC_WRITE, CREATE_ALWAYS));
    if (!file.valid()) {
        return false;
    }
    DWORD written = 0;
    return WriteFile(file.get(), guide, size, &written, nullptr) && written == size;
}
