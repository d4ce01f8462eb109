// The process's locales: each ICU locale is read once and kept. The default locales follow the
// device registry: its two values are read again only when the registry may have changed
// (RegistryChangeWatch), so a changed value shows at the next call at the cost of one check.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

#include "locale/device_locale_setting.h"
#include "locale/locale_data.h"
#include "locale/registry_change_watch.h"

namespace dw::locale {

class LocaleCache {
public:
    static LocaleCache& instance();

    // The locale an LCID names: the default ones, or an explicit LCID the device knows. Null for an
    // LCID without ICU data.
    std::shared_ptr<const LocaleData> forLcid(LCID lcid);
    // The device's default locale: the registry's choice, else the host's, else en_US.
    std::shared_ptr<const LocaleData> defaultLocale(DefaultLocale which);
    // Null when ICU has no data for the id; the answer is kept either way.
    std::shared_ptr<const LocaleData> byId(const std::string& icuId);

private:
    // A default's registry value as last read; read again on its first use after a change, so a
    // process that only ever asks for one of them reads only that one.
    struct DefaultId {
        bool read = false;
        std::optional<std::string> id;
        std::shared_ptr<const LocaleData> data; // what the id resolved to, kept until a change
    };

    std::mutex defaultsMutex_;
    RegistryChangeWatch watch_;
    DefaultId user_, system_;
    std::uint64_t resets_ = 0; // times the defaults were forgotten after a change

    std::mutex mutex_;
    std::unordered_map<std::string, std::shared_ptr<const LocaleData>> locales_;
};

} // namespace dw::locale
