// An open file of the device file system behind a kernel handle: one host stream, read and written
// from a single position, closed with the last holder of the object.
#pragma once

#include <cstdio>
#include <filesystem>
#include <memory>

#include "kernel/kernel_object.h"
#include "windef.h"

namespace kernel {

class FileObject : public KernelObject {
public:
    FileObject(std::FILE* stream, bool readable, bool writable);

    // False (with the last error set) when the stream cannot be read or was not opened for it.
    bool read(void* buffer, DWORD toRead, DWORD& read);
    bool write(const void* buffer, DWORD toWrite, DWORD& written);
    // INVALID_FILE_SIZE with the last error set when the size cannot be learnt.
    DWORD size(DWORD* sizeHigh);

private:
    struct Closer {
        void operator()(std::FILE* stream) const { std::fclose(stream); }
    };
    std::unique_ptr<std::FILE, Closer> stream_;
    bool readable_;
    bool writable_;
    // A read after a write (or the reverse) needs a seek between them on a C stream.
    enum class LastOperation { None, Read, Write } last_ = LastOperation::None;
};

} // namespace kernel
