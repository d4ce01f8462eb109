// CreateFileW, ReadFile, WriteFile and GetFileSize on the device file system.
#include <cerrno>
#include <cstdio>
#include <system_error>

#include "kernel/file_object.h"
#include "kernel/file_system.h"
#include "kernel/handle_table.h"
#include "kernel/host_error.h"
#include "winbase.h"

namespace fs = std::filesystem;

namespace {

// The C stream mode for what the caller asked, given whether the file exists; null with the last
// error set when the disposition refuses the file's state.
const char* streamMode(DWORD creation, bool exists, bool writable, const fs::path& host) {
    // "w+b" creates the file or empties it, "r+b" opens it for changes with its content kept, and
    // "rb" can't change it. Picking "w+b" for an existing file that should only be opened would
    // destroy its data.
    switch (creation) {
    case CREATE_NEW:
        if (exists) {
            SetLastError(ERROR_FILE_EXISTS);
            return nullptr;
        }
        return "w+b";
    case CREATE_ALWAYS:
        return "w+b";
    case OPEN_EXISTING:
        if (!exists) {
            SetLastError(kernel::missingPathError(host));
            return nullptr;
        }
        // Without write access the file is opened with "rb", so a file that the host lets us only
        // read can still be opened.
        return writable ? "r+b" : "rb";
    case OPEN_ALWAYS:
        // A missing file needs "w+b" even for a caller that asked only to read, since neither "rb"
        // nor "r+b" creates one.
        return exists ? (writable ? "r+b" : "rb") : "w+b";
    case TRUNCATE_EXISTING:
        if (!exists) {
            SetLastError(kernel::missingPathError(host));
            return nullptr;
        }
        return "w+b";
    default:
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
}

} // namespace

// The share mode, security attributes, flags and template handle are accepted and ignored. Failure
// is INVALID_HANDLE_VALUE and not null, with the reason in the last error. The checks run before
// fopen because opening may already create or empty the file.
HANDLE CreateFileW(LPCWSTR fileName, DWORD access, DWORD, LPSECURITY_ATTRIBUTES, DWORD creation, DWORD,
                   HANDLE) {
    if (fileName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    bool readable = (access & GENERIC_READ) != 0;
    bool writable = (access & GENERIC_WRITE) != 0;
    // CREATE_NEW is counted here too, so creating a file without GENERIC_WRITE is refused before
    // the host is touched.
    bool truncates = creation == CREATE_ALWAYS || creation == TRUNCATE_EXISTING || creation == CREATE_NEW;
    if (truncates && !writable) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    auto host = kernel::hostPath(fileName);
    if (!host) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    std::error_code error;
    fs::file_status status = fs::status(*host, error);
    // Checked by hand because fopen on a POSIX host can open a folder for reading and only fail
    // later, when it is read.
    if (fs::is_directory(status)) {
        SetLastError(ERROR_ACCESS_DENIED);
        return INVALID_HANDLE_VALUE;
    }
    bool exists = fs::exists(status);
    // Separates a missing folder from a missing file: the first is an error for every disposition,
    // while the second is left for streamMode to judge.
    if (!exists && !fs::is_directory(host->parent_path(), error)) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    const char* mode = streamMode(creation, exists, writable, *host);
    if (mode == nullptr) {
        return INVALID_HANDLE_VALUE;
    }
    std::FILE* stream = std::fopen(host->c_str(), mode);
    if (stream == nullptr) {
        // errno must be read before another library call can change it.
        SetLastError(kernel::errorFromHost(std::error_code(errno, std::generic_category())));
        return INVALID_HANDLE_VALUE;
    }
    // The requested access goes along with the stream because the mode can't express it: "w+b" and
    // "r+b" allow both reading and writing, whatever the caller asked for.
    HANDLE handle = kernel::insertObject(std::make_shared<kernel::FileObject>(stream, readable, writable));
    // Like the platform: opening an existing file with OPEN_ALWAYS or CREATE_ALWAYS says so.
    SetLastError(exists && (creation == OPEN_ALWAYS || creation == CREATE_ALWAYS) ? ERROR_ALREADY_EXISTS
                                                                                  : ERROR_SUCCESS);
    return handle;
}

// The overlapped argument is ignored. The count is stored even when the read fails, so a caller
// sees how much arrived, but a bad handle or buffer returns earlier and leaves *read as it was.
BOOL ReadFile(HANDLE file, LPVOID buffer, DWORD toRead, LPDWORD read, LPOVERLAPPED) {
    auto object = kernel::lookupObject<kernel::FileObject>(file);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // A null buffer is accepted for a request of 0 bytes.
    if (buffer == nullptr && toRead > 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD done = 0;
    bool ok = object->read(buffer, toRead, done);
    if (read != nullptr) {
        *read = done;
    }
    return ok ? TRUE : FALSE;
}

// Mirrors ReadFile, with the same checks in the same order; *written is also set after a failed
// write.
BOOL WriteFile(HANDLE file, LPCVOID buffer, DWORD toWrite, LPDWORD written, LPOVERLAPPED) {
    auto object = kernel::lookupObject<kernel::FileObject>(file);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (buffer == nullptr && toWrite > 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    DWORD done = 0;
    bool ok = object->write(buffer, toWrite, done);
    if (written != nullptr) {
        *written = done;
    }
    return ok ? TRUE : FALSE;
}

// A bad handle returns before sizeHigh is touched. INVALID_FILE_SIZE can also be the true low half
// of a large file's size, so a caller that passes sizeHigh needs the last error to tell them
// apart.
DWORD GetFileSize(HANDLE file, LPDWORD sizeHigh) {
    auto object = kernel::lookupObject<kernel::FileObject>(file);
    if (!object) {
        SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_FILE_SIZE;
    }
    return object->size(sizeHigh);
}
