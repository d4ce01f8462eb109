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
    // Symbolic links inside the root may point anywhere; what they lead to must stay inside.
    std::error_code error;
    fs::path resolved = fs::weakly_canonical(current, error);
    if (error || !isWithin(resolved, base))
        return std::nullopt;
    return current;
}

DWORD missingPathError(const fs::path& path) {
    std::error_code error;
    return fs::is_directory(path.parent_path(), error) ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND;
}

} // namespace kernel
