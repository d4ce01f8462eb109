// Locale identifiers of the device (LCIDs) and ICU locale ids, both ways.
#pragma once

#include <optional>
#include <string>

#include "winnls.h"

namespace dw::locale {

// The ICU id for an explicit LCID (0x0409 en_US, 0x0407 de_DE, ...); the sort bits above the
// language id are ignored. Nothing for the default LCIDs or an unknown one.
std::optional<std::string> icuIdForLcid(LCID lcid);

// The LCID for an ICU id, or 0 when the device has none for it.
LCID lcidForIcuId(const std::string& icuId);

// An ICU id from a host or registry spelling: "de_DE.UTF-8", "de-DE" and "de_DE@euro" give "de_DE";
// "C" and "POSIX" (no locale at all) give nothing.
std::optional<std::string> normalizeLocaleId(const std::string& text);

} // namespace dw::locale
