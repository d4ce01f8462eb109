// What the store commands share: the Pocket Outlook session on the open device, and the date
// texts of their command lines and output (YYYY-MM-DD, YYYY-MM-DDTHH:MM, device local time).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "command.h"
#include "pimstore.h"
#include "poom/local_time.h"

namespace cedev {

// Logged on to the store of the device the context opened; logs off at the end.
class PoomSession {
public:
    PoomSession() = default;
    ~PoomSession();
    PoomSession(const PoomSession&) = delete;
    PoomSession& operator=(const PoomSession&) = delete;

    // Opens the device and logs on; false with the reason reported.
    bool open(Context& context);
    IPOutlookApp* app() const { return app_; }

private:
    IPOutlookApp* app_ = nullptr;
};

std::optional<poom::LocalSeconds> parseDate(std::string_view text);     // YYYY-MM-DD
std::optional<poom::LocalSeconds> parseDateTime(std::string_view text); // YYYY-MM-DDTHH:MM
std::string formatDate(poom::LocalSeconds seconds);
std::string formatDateTime(poom::LocalSeconds seconds);

// The program's day restriction, [Start] <= "D 23:59" AND [End] >= "D 00:00", with the dates in
// ISO form: the store reads them in every locale, and a listing then never loads the locale's
// formats, a large part of a short run.
std::u16string dayRestriction(poom::LocalSeconds day);

// Takes a BSTR that a getter gave out: its text in UTF-8, the string freed.
std::string takeText(BSTR text);

// A BSTR made from UTF-8 for a setter, freed at the end.
class Bstr {
public:
    explicit Bstr(const std::string& text);
    ~Bstr();
    Bstr(const Bstr&) = delete;
    Bstr& operator=(const Bstr&) = delete;
    operator BSTR() const { return text_; }

private:
    BSTR text_;
};

} // namespace cedev
