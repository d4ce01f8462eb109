// Attributes, folders and deletion on the device file system.
#include <system_error>

#include "kernel/file_info.h"
#include "kernel/file_system.h"
#include "kernel/host_error.h"
#include "winbase.h"

namespace fs = std::filesystem;

// INVALID_FILE_ATTRIBUTES is the only sign of failure. A path that maps to no host path is
// reported as ERROR_PATH_NOT_FOUND, while for a mapped one missingPathError picks the code.
DWORD GetFileAttributesW(LPCWSTR path) {
    auto host = kernel::hostPath(path);
    if (!host) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_FILE_ATTRIBUTES;
    }
    auto info = kernel::describeFile(*host);
    if (!info) {
        SetLastError(kernel::missingPathError(*host));
        return INVALID_FILE_ATTRIBUTES;
    }
    return info->dwFileAttributes;
}

BOOL CreateDirectoryW(LPCWSTR path, LPSECURITY_ATTRIBUTES) {
    auto host = kernel::hostPath(path);
    if (!host) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    std::error_code error;
    // symlink_status doesn't follow links, so even a link whose target is gone counts as taking
    // the name.
    if (fs::exists(fs::symlink_status(*host, error))) {
        SetLastError(ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    // Only the last folder of the path is created; its parent must already be there.
    if (!fs::is_directory(host->parent_path(), error)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    if (!fs::create_directory(*host, error)) {
        // create_directory returns false without an error when the folder has appeared since the
        // check above, hence the second code.
        SetLastError(error ? kernel::errorFromHost(error) : ERROR_ALREADY_EXISTS);
        return FALSE;
    }
    return TRUE;
}

// Only files: a folder is refused with ERROR_ACCESS_DENIED, as the platform refuses it.
BOOL DeleteFileW(LPCWSTR path) {
    auto host = kernel::hostPath(path);
    if (!host) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return FALSE;
    }
    std::error_code error;
    // Looks at the link itself and not at its target, as remove does: deleting a link to a folder
    // passes the test below and leaves the folder alone.
    fs::file_status status = fs::symlink_status(*host, error);
    if (!fs::exists(status)) {
        SetLastError(kernel::missingPathError(*host));
        return FALSE;
    }
    if (fs::is_directory(status)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (!fs::remove(*host, error)) {
        // False without an error means that the file vanished after the check.
        SetLastError(error ? kernel::errorFromHost(error) : ERROR_FILE_NOT_FOUND);
        return FALSE;
    }
    return TRUE;
}
