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
    {
        std::lock_guard lock(defaultsMutex_);
        if (watch_.changed())
            user_.read = system_.read = false;
        DefaultId& wanted = which == DefaultLocale::User ? user_ : system_;
        if (!wanted.read) {
            wanted.id = deviceLocaleId(which);
            wanted.read = true;
        }
        id = wanted.id;
    }
    if (id)
        if (auto data = byId(*id))
            return data;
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
