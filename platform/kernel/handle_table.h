// The process's kernel handles. An object lives as long as its handle is open or someone holds
// the shared pointer a lookup gave (a wait in progress keeps its objects alive through a close).
// Handle values only grow, so a closed handle never comes to name another object.
#pragma once

#include <memory>

#include "kernel/kernel_object.h"
#include "windef.h"

namespace kernel {

HANDLE insertObject(std::shared_ptr<KernelObject> object);
// Null for a handle that is not open.
std::shared_ptr<KernelObject> lookupAnyObject(HANDLE handle);
// Null for a handle that is not open or that names an object of another type.
template <class T> std::shared_ptr<T> lookupObject(HANDLE handle) {
    return std::dynamic_pointer_cast<T>(lookupAnyObject(handle));
}
// False when the handle is not open. The object goes when the last holder lets go of it.
bool removeObject(HANDLE handle);

} // namespace kernel
