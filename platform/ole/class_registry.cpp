/*
 * Keeps one process-wide list of class ids and creation functions, locked for each search or
 * change.
 */
#include "ole/class_registry.h"

#include <algorithm>
#include <mutex>
#include <utility>
#include <vector>

namespace ole {
namespace {

struct Registry {
    std::mutex mutex;
    std::vector<std::pair<CLSID, CreateFunction>> classes; // a handful: a list is enough
};

Registry& registry() {
    // Built on first use, so a registration made during another file's static initialisation finds
    // it ready.
    static Registry instance;
    return instance;
}

} // namespace

void registerClass(const CLSID& clsid, CreateFunction create) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto found =
        std::find_if(r.classes.begin(), r.classes.end(), [&](const auto& e) { return e.first == clsid; });
    if (found != r.classes.end())
        found->second = create;
    else
        r.classes.emplace_back(clsid, create);
}

CreateFunction findClass(const CLSID& clsid) {
    Registry& r = registry();
    std::lock_guard lock(r.mutex);
    auto found =
        std::find_if(r.classes.begin(), r.classes.end(), [&](const auto& e) { return e.first == clsid; });
    // The pointer is copied out, so the caller runs it with the lock released and may use the
    // registry again.
    return found != r.classes.end() ? found->second : nullptr;
}

} // namespace ole
