// LoadLibraryW, GetProcAddressW and FreeLibrary over the device file system.
//
// A library loaded twice is one module with a use count, as on the device; FreeLibrary closes it
// when the count reaches zero. Module handles only grow, so a freed handle never names a library
// loaded later.
#include <cstdint>
#include <map>
#include <mutex>
#include <system_error>

#include "crt/utf.h"
#include "kernel/file_system.h"
#include "kernel/library.h"
#include "winbase.h"

namespace {

struct LoadedLibrary {
    std::unique_ptr<kernel::Library> library;
    int uses = 0;
};

struct LibraryTable {
    std::mutex lock;
    std::map<std::uintptr_t, LoadedLibrary> modules;
    std::uintptr_t nextHandle = 0x400000;
};

LibraryTable& table() {
    static LibraryTable instance;
    return instance;
}

bool hasFolder(const std::u16string& name) {
    return name.find_first_of(u"\\/") != std::u16string::npos;
}

// The host file of a device library name: as given when it names a folder, else \Windows first,
// then the root.
std::optional<std::filesystem::path> findLibrary(const std::u16string& name, DWORD& error) {
    std::u16string candidates[2] = {name, {}};
    if (!hasFolder(name)) {
        candidates[0] = u"\\Windows\\" + name;
        candidates[1] = u"\\" + name;
    }
    error = ERROR_MOD_NOT_FOUND;
    for (const std::u16string& candidate : candidates) {
        if (candidate.empty())
            continue;
        auto host = kernel::hostPath(candidate.c_str());
        std::error_code ignored;
        if (host && std::filesystem::is_regular_file(*host, ignored))
            return std::filesystem::weakly_canonical(*host, ignored);
    }
    return std::nullopt;
}

HMODULE toModule(std::uintptr_t value) {
    return reinterpret_cast<HMODULE>(value);
}

std::uintptr_t fromModule(HMODULE module) {
    return reinterpret_cast<std::uintptr_t>(module);
}

} // namespace

HMODULE LoadLibraryW(LPCWSTR fileName) {
    if (fileName == nullptr || *fileName == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    DWORD error = 0;
    auto host = findLibrary(fileName, error);
    if (!host) {
        SetLastError(error);
        return nullptr;
    }
    LibraryTable& libraries = table();
    std::lock_guard guard(libraries.lock);
    for (auto& [handle, loaded] : libraries.modules) {
        if (loaded.library->path() == *host) {
            ++loaded.uses;
            return toModule(handle);
        }
    }
    std::string hostError;
    auto library = kernel::Library::open(*host, hostError);
    if (!library) {
        // Not a library the host can load (not a shared object, a missing dependency): the device
        // reports such files as bad executable formats.
        std::u16string message =
            u"LoadLibraryW: " + std::u16string(fileName) + u": " + crt::fromUtf8(hostError);
        OutputDebugStringW(message.c_str());
        SetLastError(ERROR_BAD_EXE_FORMAT);
        return nullptr;
    }
    const std::uintptr_t handle = libraries.nextHandle;
    libraries.nextHandle += 0x1000;
    libraries.modules.emplace(handle, LoadedLibrary{std::move(library), 1});
    return toModule(handle);
}

FARPROC GetProcAddressW(HMODULE module, LPCWSTR procName) {
    if (procName == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    LibraryTable& libraries = table();
    std::lock_guard guard(libraries.lock);
    auto found = libraries.modules.find(fromModule(module));
    if (found == libraries.modules.end()) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    void* address = found->second.library->symbol(crt::toUtf8(procName));
    if (address == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(address);
}

BOOL FreeLibrary(HMODULE module) {
    std::unique_ptr<kernel::Library> closing;
    {
        LibraryTable& libraries = table();
        std::lock_guard guard(libraries.lock);
        auto found = libraries.modules.find(fromModule(module));
        if (found == libraries.modules.end()) {
            SetLastError(ERROR_INVALID_HANDLE);
            return FALSE;
        }
        if (--found->second.uses > 0)
            return TRUE;
        closing = std::move(found->second.library);
        libraries.modules.erase(found);
    }
    // Closed outside the lock: a library's destructors may load or free libraries themselves.
    return TRUE;
}
