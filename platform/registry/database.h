// An owned SQLite connection: opened with a busy timeout, closed on destruction.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

struct sqlite3;

namespace registry {

class Database {
public:
    enum class Mode { ReadOnly, ReadWrite, Create };

    Database() = default;

    // Opens `path`; on failure the result is closed and `error` says why.
    static Database open(const std::filesystem::path& path, Mode mode, std::string& error);

    bool isOpen() const { return db_ != nullptr; }
    sqlite3* handle() const { return db_.get(); }

    // Runs statements without results; false with `error` set on failure.
    bool exec(const char* sql, std::string& error);
    std::string lastError() const;

private:
    struct Closer {
        void operator()(sqlite3* db) const;
    };
    std::unique_ptr<sqlite3, Closer> db_;
};

} // namespace registry
