// Locale-aware string comparison (CompareStringW) on ICU collators, one per locale and option set.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include <unicode/coll.h>

#include "winnls.h"

namespace dw::locale {

class StringCollator {
public:
    static StringCollator& instance();

    // Negative, zero or positive as a sorts before, with or after b; nothing when ICU cannot build
    // a collator for the locale. Flags are the NORM_ options.
    std::optional<int> compare(const std::string& icuId, DWORD flags, std::u16string_view a,
                               std::u16string_view b);

private:
    const icu::Collator* collator(const std::string& icuId, DWORD flags);

    std::mutex mutex_;
    // Built once and then only read: ICU collators may be shared between threads for comparing.
    std::map<std::pair<std::string, DWORD>, std::unique_ptr<icu::Collator>> collators_;
};

} // namespace dw::locale
