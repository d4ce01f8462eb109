/*
 * Stores, reads and deletes one password for each pair of device directory and account name.
 * Storing tries the keyring through functions looked up at run time and falls back to a file when
 * the library is unusable or the store call fails; reading goes the other way round, file first.
 * Storing in the keyring therefore deletes the file, or the next read would return the older
 * password. The keyring entry is keyed by the directory's absolute path, so it is not found again
 * once the directory moves, while the file moves along.
 */
#include "sync/credentials.h"

#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <random>

namespace calsync {

namespace {

// libsecret is opened when first needed, so that a tool run that keeps no password never loads
// it (and GLib with it). Its declarations, as libsecret-1 gives them.
using gboolean = int;
struct SecretSchemaAttribute {
    const char* name;
    int type; // SECRET_SCHEMA_ATTRIBUTE_STRING = 0
};
// Passed by pointer into libsecret, so field order, types and the array length must match the
// library's own layout.
struct SecretSchema {
    const char* name;
    int flags;
    SecretSchemaAttribute attributes[32];
    int reserved;
    void* reserved1[7];
};
struct GError {
    unsigned domain;
    int code;
    char* message;
};
using StoreSync = gboolean (*)(const SecretSchema*, const char*, const char*, const char*, void*, GError**,
                               ...);
using LookupSync = char* (*)(const SecretSchema*, void*, GError**, ...);
using ClearSync = gboolean (*)(const SecretSchema*, void*, GError**, ...);
using PasswordFree = void (*)(char*);
using ErrorFree = void (*)(GError*);

struct Library {
    void* handle = nullptr;
    StoreSync store = nullptr;
    LookupSync lookup = nullptr;
    ClearSync clear = nullptr;
    PasswordFree free = nullptr;
    ErrorFree freeError = nullptr;
};

const SecretSchema& schema() {
    // The attribute names must be those given in the variable arguments of the store, lookup and
    // clear calls; the null name ends the list.
    static const SecretSchema s = {
        "org.daywarden.SyncAccount", 0, {{"device", 0}, {"account", 0}, {nullptr, 0}}, 0, {}};
    return s;
}

// Null where no Secret Service can run: no libsecret, or no session bus to reach one over.
const Library* secretService() {
    // Runs once, on the first call, and the outcome holds for the life of the process: a bus
    // address set later is not noticed. The library stays open, since the pointers kept here lead
    // into it.
    static const Library library = [] {
        Library l;
        if (!std::getenv("DBUS_SESSION_BUS_ADDRESS"))
            return l;
        l.handle = dlopen("libsecret-1.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!l.handle)
            return l;
        l.store = reinterpret_cast<StoreSync>(dlsym(l.handle, "secret_password_store_sync"));
        l.lookup = reinterpret_cast<LookupSync>(dlsym(l.handle, "secret_password_lookup_sync"));
        l.clear = reinterpret_cast<ClearSync>(dlsym(l.handle, "secret_password_clear_sync"));
        l.free = reinterpret_cast<PasswordFree>(dlsym(l.handle, "secret_password_free"));
        // This one is GLib's; dlsym finds it because it also searches the dependencies of the
        // opened library.
        l.freeError = reinterpret_cast<ErrorFree>(dlsym(l.handle, "g_error_free"));
        return l;
    }();
    // One missing symbol makes the whole service count as absent, so callers need not check single
    // pointers.
    return library.store && library.lookup && library.clear && library.free && library.freeError ? &library
                                                                                                 : nullptr;
}

std::filesystem::path secretFile(const std::filesystem::path& device, const std::string& account) {
    return device / "secrets" / account;
}

bool storeInFile(const std::filesystem::path& device, const std::string& account, const std::string& password,
                 std::string& error) {
    std::filesystem::path folder = device / "secrets";
    if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
        error = folder.string() + ": cannot be made";
        return false;
    }
    struct stat st {};
    // After EEXIST the entry may be a link, a plain file or a folder with wider rights. lstat
    // looks at the entry itself, not at a link's target, and a bit for group or others is refused:
    // 0750 & 077 leaves 050.
    if (::lstat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::getuid() ||
        (st.st_mode & 077) != 0) {
        error = folder.string() + ": not a folder of this user's alone";
        return false;
    }
    std::filesystem::path target = secretFile(device, account);
    // Written under a passing name in the same folder and then renamed, so that a reader finds the
    // old password or the whole new one. O_EXCL makes the open fail if the random name is taken.
    std::filesystem::path passing = folder / (".part-" + std::to_string(std::random_device{}()));
    int fd = ::open(passing.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0) {
        error = folder.string() + ": the password cannot be written";
        return false;
    }
    bool written = ::write(fd, password.data(), password.size()) == static_cast<ssize_t>(password.size());
    // Called first in the condition so that it runs even after a short write, and before the
    // rename so that the final name does not lead to data still unwritten.
    written = ::fsync(fd) == 0 && written;
    ::close(fd);
    if (!written || ::rename(passing.c_str(), target.c_str()) != 0) {
        ::unlink(passing.c_str());
        error = folder.string() + ": the password cannot be written";
        return false;
    }
    return true;
}

} // namespace

bool storePassword(const std::filesystem::path& device, const std::string& account,
                   const std::string& password, SecretPlace& place, std::string& error) {
    // Different spellings of the directory must give one key: from /srv, "./dev" becomes
    // "/srv/dev".
    std::string root = std::filesystem::absolute(device).lexically_normal().string();
    if (const Library* s = secretService()) {
        GError* fault = nullptr;
        std::string label = "Daywarden sync account " + account;
        if (s->store(&schema(), "default", label.c_str(), password.c_str(), nullptr, &fault, "device",
                     root.c_str(), "account", account.c_str(), nullptr)) {
            place = SecretPlace::SecretService;
            std::error_code ec;
            std::filesystem::remove(secretFile(device, account), ec);
            return true;
        }
        if (fault)
            s->freeError(fault);
    }
    // A keyring entry left from earlier does not hide this password, because loadPassword reads
    // the file first.
    place = SecretPlace::File;
    return storeInFile(device, account, password, error);
}

std::optional<std::string> loadPassword(const std::filesystem::path& device, const std::string& account) {
    std::filesystem::path file = secretFile(device, account);
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd >= 0) {
        // An empty file gives an empty password, not nullopt.
        std::string password;
        char buffer[256];
        for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;)
            password.append(buffer, static_cast<std::size_t>(n));
        ::close(fd);
        return password;
    }
    if (const Library* s = secretService()) {
        std::string root = std::filesystem::absolute(device).lexically_normal().string();
        GError* fault = nullptr;
        char* found = s->lookup(&schema(), nullptr, &fault, "device", root.c_str(), "account",
                                account.c_str(), nullptr);
        if (fault)
            s->freeError(fault);
        if (found) {
            std::string password = found;
            s->free(found);
            return password;
        }
    }
    return std::nullopt;
}

void forgetPassword(const std::filesystem::path& device, const std::string& account) {
    std::error_code ec;
    std::filesystem::remove(secretFile(device, account), ec);
    // Both places are cleared, whichever held the password; finding nothing there is no error to
    // the caller.
    if (const Library* s = secretService()) {
        std::string root = std::filesystem::absolute(device).lexically_normal().string();
        GError* fault = nullptr;
        s->clear(&schema(), nullptr, &fault, "device", root.c_str(), "account", account.c_str(), nullptr);
        if (fault)
            s->freeError(fault);
    }
}

} // namespace calsync
