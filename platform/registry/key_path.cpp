/*
 * Cuts key paths into components for lookup one level at a time, and folds names to the form they
 * are compared in.
 */
#include "registry/key_path.h"

#include "wcrt.h"

namespace registry {

bool splitKeyPath(std::u16string_view path, std::vector<std::u16string>& components) {
    components.clear();
    if (!path.empty() && path.back() == u'\\')
        path.remove_suffix(1);
    if (path.empty())
        return true;
    size_t start = 0;
    for (;;) {
        size_t end = path.find(u'\\', start);
        std::u16string_view part = path.substr(start, end == std::u16string_view::npos ? end : end - start);
        // On failure the components found so far stay in the vector.
        if (part.empty() || part.size() > maxKeyNameChars)
            return false;
        components.emplace_back(part);
        if (end == std::u16string_view::npos)
            return true;
        start = end + 1;
    }
}

std::u16string foldName(std::u16string_view name) {
    std::u16string folded(name);
    for (char16_t& c : folded)
        c = towlower(c);
    return folded;
}

} // namespace registry
