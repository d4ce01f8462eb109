// The words a person is told on the device's screen when a sync run of an account failed: which
// account, and what went wrong, in the terms they can act on. The run's own error (a URL, the
// library's text) goes to stderr; it is shown here only where no plainer words fit.
#pragma once

#include <string>

#include "sync/remote.h"
#include "sync/sync_state.h"

namespace calsync {

std::u16string failureNotice(const Account& account, Failure failure, const std::string& error);

// The caption of the notice's box.
inline constexpr const char16_t* failureNoticeCaption = u"Sync";

} // namespace calsync
