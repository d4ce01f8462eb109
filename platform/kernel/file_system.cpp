#include "kernel/file_system.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <system_error>
#include <vector>

#include "crt/utf.h"
#include "wcrt.h"
#include "winerror.h"

namespace fs = std::filesystem;

namespace kernel {
namespace {

struct Root {
    std::mutex mutex;
    fs::path path; // canonical; empty until set
};

Root& root() {
    static Root instance;
    return instance;
}

fs::path currentRoot() {
    Root& r = root();
    std::lock_guard lock(r.mutex);
    return r.path;
}

std::vector<std::u16string> components(const WCHAR* devicePath) {
    std::vector<std::u16string> parts;
    std::u16string part;
    for (const WCHAR* p = devicePath;; ++p) {
        if (*p == u'\\' || *p == u'/' || *p == 0) {
            if (!part.empty())
                parts.push_back(std::move(part));
            part.clear();
            if (*p == 0)
                break;
        } else {
            part += *p;
        }
    }
    return parts;
}

// The host name in folder that matches name without regard to case: an exact match wins, then the
// first in name order, so that the choice is the same every time. Empty when there is none.
std::string matchEntry(const fs::path& folder, const std::u16string& name) {
    std::string exact = crt::toUtf8(name);
    std::error_code error;
    if (fs::exists(fs::symlink_status(folder / exact, error)))
        return exact;
    std::string best;
    for (fs::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
        std::string candidate = it->path().filename().string();
        if (_wcsicmp(crt::fromUtf8(candidate).c_str(), name.c_str()) == 0 &&
            (best.empty() || candidate < best))
            best = candidate;
    }
    return best;
}

bool isWithin(const fs::path& path, const fs::path& base) {
    auto [b, p] = std::mismatch(base.begin(), base.end(), path.begin(), path.end());
    return b == base.end();
}

// Where a host path leads once every symbolic link on it is followed, dangling ones included (a
// link to a name that does not exist yet leads to where a file would be created). Null for a loop
// of links: the host's own limit of 40 links on one path.
std::optional<fs::path> followLinks(const fs::path& path) {
    std::vector<fs::path> pending(path.begin(), path.end());
    std::reverse(pending.begin(), pending.end());
    fs::path current = path.root_path();
    if (!pending.empty() && pending.back() == path.root_path())
        pending.pop_back();
    int links = 0;
    while (!pending.empty()) {
        fs::path part = std::move(pending.back());
        pending.pop_back();
        if (part.empty() || part == "." || part == path.root_path())
            continue;
        if (part == "..") {
            current = current.parent_path();
            continue;
        }
        fs::path next = current / part;
        std::error_code error;
        if (!fs::is_symlink(fs::symlink_status(next, error))) {
            current = std::move(next);
            continue;
        }
        if (++links > 40)
            return std::nullopt;
        fs::path target = fs::read_symlink(next, error);
        if (error)
            return std::nullopt;
        if (target.is_absolute())
            current = target.root_path();
        std::vector<fs::path> parts(target.begin(), target.end());
        for (auto it = parts.rbegin(); it != parts.rend(); ++it)
            pending.push_back(*it);
    }
    return current;
}

} // namespace

void setFileSystemRoot(const fs::path& path) {
    // An empty path clears the root on purpose; it must never become the working directory, and a
    // root that cannot be made absolute and canonical is no root either.
    fs::path canonical;
    if (!path.empty()) {
        std::error_code error;
        fs::path absolute = fs::absolute(path, error);
        if (!error)
            canonical = fs::weakly_canonical(absolute, error);
        if (error)
            canonical.clear();
    }
    Root& r = root();
    std::lock_guard lock(r.mutex);
    r.path = std::move(canonical);
}

std::optional<fs::path> hostPath(const WCHAR* devicePath) {
    fs::path base = currentRoot();
    if (devicePath == nullptr || base.empty())
        return std::nullopt;
    fs::path current = base;
    bool existing = true;
    for (const std::u16string& part : components(devicePath)) {
        if (part == u"." || part == u".." || part.find(u':') != part.npos)
            return std::nullopt;
        std::string name = existing ? matchEntry(current, part) : std::string();
        if (name.empty()) {
            existing = false;
            name = crt::toUtf8(part);
        }
        current /= name;
    }
    // Symbolic links inside the root may point anywhere, and a dangling one is followed by the
    // next file created through it: what every link leads to must stay inside.
    std::optional<fs::path> resolved = followLinks(current);
    if (!resolved || !isWithin(*resolved, base))
        return std::nullopt;
    return current;
}

DWORD missingPathError(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path.parent_path(), error) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

} // namespace kernel
