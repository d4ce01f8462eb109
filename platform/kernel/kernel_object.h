// The base of everything a kernel HANDLE can stand for: threads, events, file searches, and the
// objects other modules keep in the handle table (the object store's database handles...).
#pragma once

namespace kernel {

class KernelObject {
public:
    KernelObject() = default;
    KernelObject(const KernelObject&) = delete;
    KernelObject& operator=(const KernelObject&) = delete;
    virtual ~KernelObject() = default;
};

} // namespace kernel
