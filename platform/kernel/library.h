// A shared object loaded from the host, closed when the object goes.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace kernel {

class Library {
public:
    // Null when the host cannot load the file; `error` then holds the host loader's message.
    static std::unique_ptr<Library> open(const std::filesystem::path& hostPath, std::string& error);
    ~Library();
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // The address of an exported symbol, or null.
    void* symbol(const std::string& name) const;
    const std::filesystem::path& path() const { return path_; }

private:
    Library(void* handle, std::filesystem::path path) : handle_(handle), path_(std::move(path)) {}

    void* handle_;
    std::filesystem::path path_;
};

} // namespace kernel
