#include "kernel/library.h"

#include <dlfcn.h>

namespace kernel {

std::unique_ptr<Library> Library::open(const std::filesystem::path& hostPath, std::string& error) {
    // Each library keeps its own symbols, so two add-ins exporting the same name do not meet.
    void* handle = dlopen(hostPath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle == nullptr) {
        const char* message = dlerror();
        error = message != nullptr ? message : "the host could not load the library";
        return nullptr;
    }
    return std::unique_ptr<Library>(new Library(handle, hostPath));
}

Library::~Library() {
    dlclose(handle_);
}

void* Library::symbol(const std::string& name) const {
    dlerror();
    return dlsym(handle_, name.c_str());
}

} // namespace kernel
