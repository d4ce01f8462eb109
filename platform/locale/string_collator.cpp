/*
 * Orders two UTF-16 strings by a locale's rules: compare narrows the flags, fetches or builds the
 * matching ICU collator and turns its verdict into a signed number. The collators sit in one
 * process-wide map keyed by locale id and flags. Its mutex covers lookup and building, not the
 * comparison itself.
 */
#include "locale/string_collator.h"

#include <unicode/locid.h>

namespace dw::locale {

StringCollator& StringCollator::instance() {
    static StringCollator collator;
    return collator;
}

const icu::Collator* StringCollator::collator(const std::string& icuId, DWORD flags) {
    std::lock_guard lock(mutex_);
    auto key = std::make_pair(icuId, flags);
    auto found = collators_.find(key);
    if (found != collators_.end())
        return found->second.get();
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<icu::Collator> made(icu::Collator::createInstance(icu::Locale(icuId.c_str()), status));
    if (U_FAILURE(status))
        return nullptr;
    bool ignoreCase = (flags & NORM_IGNORECASE) != 0;
    bool ignoreAccents = (flags & NORM_IGNORENONSPACE) != 0;
    // Accents are the secondary level, case the tertiary one; ignoring accents but not case keeps
    // case through ICU's separate case level.
    if (ignoreAccents) {
        // At primary strength "résumé" equals "resume"; with the case level on, "Resume" still
        // differs from "resume".
        made->setStrength(icu::Collator::PRIMARY);
        if (!ignoreCase)
            made->setAttribute(UCOL_CASE_LEVEL, UCOL_ON, status);
    } else if (ignoreCase) {
        made->setStrength(icu::Collator::SECONDARY);
    } else {
        made->setStrength(icu::Collator::TERTIARY);
    }
    if (flags & NORM_IGNORESYMBOLS)
        made->setAttribute(UCOL_ALTERNATE_HANDLING, UCOL_SHIFTED, status);
    // ICU calls leave an earlier failure in status, so one check covers both attributes. A
    // collator that failed is not stored.
    if (U_FAILURE(status))
        return nullptr;
    // Taken before the move empties made. Entries are not erased, so the pointer outlives the
    // lock.
    const icu::Collator* result = made.get();
    collators_.emplace(key, std::move(made));
    return result;
}

std::optional<int> StringCollator::compare(const std::string& icuId, DWORD flags, std::u16string_view a,
                                           std::u16string_view b) {
    const icu::Collator* c =
        collator(icuId, flags & (NORM_IGNORECASE | NORM_IGNORENONSPACE | NORM_IGNORESYMBOLS));
    if (c == nullptr)
        return std::nullopt;
    UErrorCode status = U_ZERO_ERROR;
    UCollationResult result = c->compare(a.data(), static_cast<int32_t>(a.size()), b.data(),
                                         static_cast<int32_t>(b.size()), status);
    if (U_FAILURE(status))
        return std::nullopt;
    return static_cast<int>(result);
}

} // namespace dw::locale
