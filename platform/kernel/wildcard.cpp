/*
 * Matches names against patterns in a single loop without recursion, then retries a pattern ending
 * in ".*" for names without a dot.
 */
#include "kernel/wildcard.h"

#include <string>

#include "wcrt.h"

namespace kernel {
namespace {

// Greedy matching with one backtrack point: the last * seen.
bool match(std::u16string_view pattern, std::u16string_view name) {
    size_t p = 0, n = 0;
    size_t starAt = std::u16string_view::npos, starName = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == u'?' || towlower(pattern[p]) == towlower(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == u'*') {
            starAt = p++;
            starName = n;
        } else if (starAt != std::u16string_view::npos) {
            // Lets the last * take one more character and tries again behind it: for *ab and aab,
            // b fails against the second a, so the * takes the first a and ab matches the rest.
            p = starAt + 1;
            n = ++starName;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == u'*')
        ++p;
    return p == pattern.size();
}

} // namespace

bool matchesWildcard(std::u16string_view pattern, std::u16string_view name) {
    if (match(pattern, name))
        return true;
    // For *.* and readme the first try fails for want of a dot; the pattern cut to * then matches.
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == u".*" && name.find(u'.') == name.npos)
        return match(pattern.substr(0, pattern.size() - 2), name);
    return false;
}

bool hasWildcard(std::u16string_view pattern) {
    return pattern.find_first_of(u"*?") != pattern.npos;
}

} // namespace kernel
