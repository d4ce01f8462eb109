/*
 * Serves reads, writes and size queries on one C stream whose single position they share. The
 * last_ field remembers the direction of the latest transfer, so that read and write can put a
 * seek between opposite directions, and size resets it after its own seeks. Failures come back as
 * a result plus the last error.
 */
#include "kernel/file_object.h"

#include <cerrno>
#include <system_error>

#include "kernel/host_error.h"
#include "winbase.h"

namespace kernel {

FileObject::FileObject(std::FILE* stream, bool readable, bool writable)
    : stream_(stream), readable_(readable), writable_(writable) {}

bool FileObject::read(void* buffer, DWORD toRead, DWORD& read) {
    read = 0;
    if (!readable_) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    // A seek of zero keeps the position but lets the stream change direction.
    if (last_ == LastOperation::Write && std::fseek(stream_.get(), 0, SEEK_CUR) != 0) {
        SetLastError(errorFromHost(std::error_code(errno, std::generic_category())));
        return false;
    }
    last_ = LastOperation::Read;
    std::size_t n = std::fread(buffer, 1, toRead, stream_.get());
    read = static_cast<DWORD>(n);
    // A short count without a stream error is the end of the file and succeeds: asking for 100
    // bytes with 40 left gives true and 40, then true and 0.
    if (n < toRead && std::ferror(stream_.get())) {
        std::clearerr(stream_.get());
        SetLastError(ERROR_READ_FAULT);
        return false;
    }
    return true;
}

bool FileObject::write(const void* buffer, DWORD toWrite, DWORD& written) {
    written = 0;
    if (!writable_) {
        SetLastError(ERROR_ACCESS_DENIED);
        return false;
    }
    if (last_ == LastOperation::Read && std::fseek(stream_.get(), 0, SEEK_CUR) != 0) {
        SetLastError(errorFromHost(std::error_code(errno, std::generic_category())));
        return false;
    }
    last_ = LastOperation::Write;
    std::size_t n = std::fwrite(buffer, 1, toWrite, stream_.get());
    // The device writes through: a later reader (another process) sees the bytes at once.
    if (n < toWrite || std::fflush(stream_.get()) != 0) {
        // Saved first, because later library calls may change errno.
        int error = errno;
        std::clearerr(stream_.get());
        written = static_cast<DWORD>(n);
        SetLastError(error == ENOSPC ? ERROR_DISK_FULL : ERROR_WRITE_FAULT);
        return false;
    }
    written = static_cast<DWORD>(n);
    return true;
}

DWORD FileObject::size(DWORD* sizeHigh) {
    long position = std::ftell(stream_.get());
    if (position < 0 || std::fseek(stream_.get(), 0, SEEK_END) != 0) {
        SetLastError(ERROR_READ_FAULT);
        return INVALID_FILE_SIZE;
    }
    long end = std::ftell(stream_.get());
    // The caller's position must survive the trip to the end, or the next transfer would start
    // there.
    bool restored = std::fseek(stream_.get(), position, SEEK_SET) == 0;
    last_ = LastOperation::None;
    if (end < 0 || !restored) {
        SetLastError(ERROR_READ_FAULT);
        return INVALID_FILE_SIZE;
    }
    auto bytes = static_cast<unsigned long long>(end);
    if (sizeHigh != nullptr) {
        *sizeHigh = static_cast<DWORD>(bytes >> 32);
    }
    // A low half of 0xFFFFFFFF equals INVALID_FILE_SIZE, so only the cleared last error marks it
    // as a real size.
    SetLastError(ERROR_SUCCESS);
    return static_cast<DWORD>(bytes & 0xFFFFFFFFu);
}

} // namespace kernel
