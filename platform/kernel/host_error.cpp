/*
 * Translates host errno values into last-error codes through one switch, where several host errors
 * may share a code.
 */
#include "kernel/host_error.h"

#include <cerrno>

#include "winerror.h"

namespace kernel {

DWORD errorFromHost(const std::error_code& error) {
    // Values of other categories are not errno numbers and must not reach the switch. Both
    // categories are accepted because filesystem calls may report the system one, while FileObject
    // builds generic ones.
    if (error.category() != std::generic_category() && error.category() != std::system_category())
        return ERROR_INVALID_PARAMETER;
    switch (error.value()) {
    case 0:
        return ERROR_SUCCESS;
    case ENOENT:
        return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
        return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return ERROR_ACCESS_DENIED;
    case EEXIST:
    case ENOTEMPTY:
        return ERROR_ALREADY_EXISTS;
    case ENOSPC:
    case EDQUOT:
        return ERROR_DISK_FULL;
    case ENOMEM:
        return ERROR_NOT_ENOUGH_MEMORY;
    case ENAMETOOLONG:
        return ERROR_INVALID_NAME;
    case EIO:
        return ERROR_WRITE_FAULT;
    default:
        return ERROR_INVALID_PARAMETER;
    }
}

} // namespace kernel
