#include "locale/locale_cache.h"

#include "locale/host_locale.h"
#include "locale/lcid_map.h"

namespace dw::locale {

LocaleCache& LocaleCache::instance() {
    static LocaleCache cache;
    return cache;
}

std::shared_ptr<const LocaleData> LocaleCache::byId(const std::string& icuId) {
    std::lock_guard lock(mutex_);
    auto found = locales_.find(icuId);
    if (found != locales_.end())
        return found->second;
    std::shared_ptr<const LocaleData> data = LocaleData::load(icuId);
    locales_.emplace(icuId, data);
    return data;
}

std::shared_ptr<const LocaleData> LocaleCache::defaultLocale(DefaultLocale which) {
    std::optional<std::string> id;
    std::uint64_t resets = 0;
    {
        std::lock_guard lock(defaultsMutex_);
        if (watch_.changed()) {
            user_ = system_ = DefaultId{};
            ++resets_;
        }
        DefaultId& wanted = which == DefaultLocale::User ? user_ : system_;
        if (wanted.data)
            return wanted.data;
        if (!wanted.read) {
            wanted.id = deviceLocaleId(which);
            wanted.read = true;
        }
        id = wanted.id;
        resets = resets_;
    }
    // Loading a locale can take a while: it happens outside the lock, and the registry's choice is
    // kept only if no change came meanwhile. Without one the host's variables decide, read anew.
    if (std::shared_ptr<const LocaleData> data = id ? byId(*id) : nullptr) {
        std::lock_guard lock(defaultsMutex_);
        if (resets == resets_)
            (which == DefaultLocale::User ? user_ : system_).data = data;
        return data;
    }
    if (auto data = byId(hostLocaleId()))
        return data;
    return byId("en_US");
}

std::shared_ptr<const LocaleData> LocaleCache::forLcid(LCID lcid) {
    LCID language = lcid & 0xFFFF;
    // The neutral language (0) stands for the user's locale, as on the device.
    if (language == 0 || language == LOCALE_USER_DEFAULT)
        return defaultLocale(DefaultLocale::User);
    if (language == LOCALE_SYSTEM_DEFAULT)
        return defaultLocale(DefaultLocale::System);
    auto id = icuIdForLcid(lcid);
    return id ? byId(*id) : nullptr;
}

} // namespace dw::locale
