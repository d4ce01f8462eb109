/*
 * Turns a directory path into the process's open device and takes it down again. open() first
 * closes what was open, then isNew() decides whether create() has to build the directory, and
 * check() examines the result, new or old, before the registry is attached and the file system
 * rooted. The layout is recorded as the last step, and current() hands it to other modules such as
 * the bus. Failures travel as an optional message, so a filled optional means an error and an
 * empty one success.
 */
#include "device/device.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

#include "device/bus.h"
#include "device/defaults.h"
#include "device/format_file.h"
#include "device/host_locale.h"
#include "kernel/file_system.h"
#include "registry/registry_store.h"

namespace device {

namespace {

// Guards currentLayout alone; the registry and the file system root are set outside it.
std::mutex currentLock;
std::optional<Layout> currentLayout;

// POSIX reads the umask only by setting it, so it is zero for the whole process until the second
// call restores it.
mode_t currentUmask() {
    mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

std::string fault(const std::filesystem::path& directory, const std::string& what) {
    return "device " + directory.string() + ": " + what;
}

// Builds a complete device in a fresh sibling folder and renames it into place, so that no process
// ever sees half a device and two processes creating one at once both end up opening the winner's.
std::optional<std::string> create(const std::filesystem::path& directory) {
    std::error_code ec;
    std::filesystem::path parent = directory.parent_path();
    if (parent.empty())
        parent = ".";
    std::filesystem::create_directories(parent, ec);
    if (ec)
        return fault(directory, "cannot create its parent folder: " + ec.message());
    // A sibling keeps the later rename within one parent folder: /data/dev is built in something
    // like /data/.dev.new-XXXXXX, where mkdtemp overwrites the X's in place.
    std::string pattern = (parent / ("." + directory.filename().string() + ".new-XXXXXX")).string();
    if (!mkdtemp(pattern.data()))
        return fault(directory, std::string("cannot be created: ") + std::strerror(errno));
    const std::filesystem::path staging = pattern;
    // mkdtemp makes the folder private; a device gets the permissions of any new folder.
    ::chmod(staging.c_str(), 0777 & ~currentUmask());
    const Layout layout(staging);

    std::string error;
    bool built = makeStandardFolders(layout, error);
    if (built) {
        if (std::optional<std::string> failed = registry::attach(layout.registry())) {
            error = *failed;
            built = false;
        } else {
            built = writeDefaultRegistry(hostLocale(), error);
            // Runs whether or not the defaults were written: the attachment points into the
            // staging folder, which is about to be renamed or removed. open() attaches again at
            // the final path.
            registry::detach();
        }
    }
    built = built && writeFormatFile(layout.formatFile(), formatVersion, error);
    if (!built) {
        std::filesystem::remove_all(staging, ec);
        return fault(directory, "cannot be created: " + error);
    }
    // Replaces a missing or empty directory; fails when another process got there first.
    if (std::rename(staging.c_str(), directory.c_str()) != 0) {
        // Kept before the cleanup, which may change errno.
        int why = errno;
        std::filesystem::remove_all(staging, ec);
        // These two mean that the directory has been filled meanwhile. That counts as success
        // here, and open() goes on to check what it finds there.
        if (why != ENOTEMPTY && why != EEXIST)
            return fault(directory, std::string("cannot be created: ") + std::strerror(why));
    }
    return std::nullopt;
}

// True when `directory` should be created: it is missing or an empty folder.
bool isNew(const std::filesystem::path& directory, std::optional<std::string>& error) {
    const Layout layout(directory);
    std::error_code ec;
    auto status = std::filesystem::status(directory, ec);
    // Tested before `ec`, which may be set for a missing path too.
    if (status.type() == std::filesystem::file_type::not_found)
        return true;
    if (ec) {
        error = fault(directory, ec.message());
        return false;
    }
    if (status.type() != std::filesystem::file_type::directory) {
        error = fault(directory, "not a directory");
        return false;
    }
    if (::access(directory.c_str(), R_OK | W_OK | X_OK) != 0) {
        error = fault(directory, std::string("no permission to use it: ") + std::strerror(errno));
        return false;
    }
    // A folder with a device's marker is not empty; only one without is read through.
    if (::access(layout.formatFile().c_str(), F_OK) == 0)
        return false;
    bool empty = std::filesystem::is_empty(directory, ec);
    if (ec) {
        error = fault(directory, "cannot be read: " + ec.message());
        return false;
    }
    return empty;
}

// Checks an existing device before anything is written to it.
std::optional<std::string> check(const Layout& layout) {
    std::string error;
    std::optional<int> version = readFormatFile(layout.formatFile(), error);
    if (!version)
        return fault(layout.root(), error);
    if (*version > formatVersion)
        return fault(layout.root(), "made by a newer version (device format " + std::to_string(*version) +
                                        ", this one reads " + std::to_string(formatVersion) + ")");
    std::error_code ec;
    // A missing folder passes, since open() makes the standard folders again afterwards.
    auto fs = std::filesystem::status(layout.fileSystem(), ec);
    if (fs.type() != std::filesystem::file_type::not_found &&
        fs.type() != std::filesystem::file_type::directory)
        return fault(layout.root(), layout.fileSystem().string() + " is not a directory");
    return std::nullopt;
}

} // namespace

std::filesystem::path locate(const std::optional<std::filesystem::path>& explicitDirectory) {
    if (explicitDirectory && !explicitDirectory->empty())
        return *explicitDirectory;
    if (const char* device = std::getenv("DAYWARDEN_DEVICE"); device && *device)
        return device;
    std::filesystem::path data;
    // A relative XDG_DATA_HOME is ignored, as the XDG specification asks: "data" with HOME=/home/u
    // gives /home/u/.local/share/daywarden/device.
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg && xdg[0] == '/')
        data = xdg;
    else if (const char* home = std::getenv("HOME"); home && *home)
        data = std::filesystem::path(home) / ".local" / "share";
    else
        data = std::filesystem::current_path() / ".local" / "share";
    return data / "daywarden" / "device";
}

std::optional<std::string> open(const std::filesystem::path& directory) {
    close();
    std::error_code ec;
    std::filesystem::path absolute = std::filesystem::absolute(directory, ec);
    if (ec)
        return fault(directory, ec.message());
    absolute = absolute.lexically_normal();
    // "/data/dev/" keeps its trailing slash when normalized and so has an empty file name. Cut to
    // "/data/dev", it gives create() the right parent and name for the staging folder.
    if (absolute.has_filename() == false)
        absolute = absolute.parent_path();

    std::optional<std::string> error;
    if (isNew(absolute, error)) {
        if ((error = create(absolute)))
            return error;
    } else if (error) {
        return error;
    }
    const Layout layout(absolute);
    if ((error = check(layout)))
        return error;
    if ((error = registry::attach(layout.registry(), registry::IfMissing::Fail)))
        return fault(absolute, *error);
    // A device whose standard folders were removed gets them back, as the device does at boot.
    std::string folderError;
    if (!makeStandardFolders(layout, folderError)) {
        registry::detach();
        return fault(absolute, folderError);
    }
    kernel::setFileSystemRoot(layout.fileSystem());
    std::lock_guard guard(currentLock);
    // Set only once all else has succeeded, so after a failed open() current() gives nothing.
    currentLayout = layout;
    return std::nullopt;
}

void close() {
    // The bus goes first, while the registry its handlers might use is still attached.
    bus::shutdown();
    registry::detach();
    kernel::setFileSystemRoot({});
    // Taken only after bus::shutdown(): bus::listen() calls current() while holding the bus lock,
    // so holding this one across the shutdown could deadlock.
    std::lock_guard guard(currentLock);
    currentLayout.reset();
}

std::optional<Layout> current() {
    std::lock_guard guard(currentLock);
    return currentLayout;
}

} // namespace device
