/*
 * Connects the store commands to Pocket Outlook and converts between their texts and the store's
 * types. PoomSession::open opens the device, registers the server, creates the application object
 * and logs on, in that order; the destructor undoes the last two. Date texts go through one strict
 * parser, and the formatters write the same layouts back. takeText and Bstr handle string
 * ownership in the two directions, out of getters and into setters.
 */
#include "store_access.h"

#include <cstdio>

#include "crt/utf.h"
#include "poom/server.h"
#include "windows.h"

namespace cedev {

// app_ is set once the object exists, so this also runs for a session whose logon failed. Logoff
// needs the object and so comes before Release.
PoomSession::~PoomSession() {
    if (app_) {
        app_->Logoff();
        app_->Release();
    }
}

bool PoomSession::open(Context& context) {
    if (!context.openDevice())
        return false;
    // The class must be registered before CoCreateInstance can find it.
    poom::registerServer();
    if (FAILED(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp,
                                reinterpret_cast<void**>(&app_))) ||
        !app_) {
        // Leaves the destructor nothing to log off or release.
        app_ = nullptr;
        context.fail("the Pocket Outlook store cannot be started");
        return false;
    }
    if (FAILED(app_->Logon(0))) {
        context.fail("the device's store cannot be opened (see the message above)");
        return false;
    }
    return true;
}

namespace {

std::optional<poom::LocalSeconds> parse(std::string_view text, bool withTime) {
    int y, mo, d, h = 0, mi = 0;
    char tail = 0;
    std::string copy(text);
    // The final %c catches trailing text: 2024-05-01x yields four fields instead of three.
    int fields = withTime ? std::sscanf(copy.c_str(), "%4d-%2d-%2dT%2d:%2d%c", &y, &mo, &d, &h, &mi, &tail)
                          : std::sscanf(copy.c_str(), "%4d-%2d-%2d%c", &y, &mo, &d, &tail);
    // The length check refuses short forms such as 2024-5-1, which sscanf alone would read. The
    // field count must be right before y, mo and d are used, as they start out unset.
    if (fields != (withTime ? 5 : 3) || text.size() != (withTime ? 16u : 10u))
        return std::nullopt;
    std::optional<poom::LocalSeconds> seconds = poom::secondsFromCivil({y, mo, d, h, mi, 0});
    // secondsFromCivil accepts what it can count; a date that does not exist reads differently back.
    if (!seconds)
        return std::nullopt;
    poom::CivilTime back = poom::civilFromSeconds(*seconds);
    if (back.year != y || back.month != mo || back.day != d || back.hour != h || back.minute != mi)
        return std::nullopt;
    return seconds;
}

} // namespace

std::optional<poom::LocalSeconds> parseDate(std::string_view text) {
    return parse(text, false);
}

std::optional<poom::LocalSeconds> parseDateTime(std::string_view text) {
    return parse(text, true);
}

std::string formatDate(poom::LocalSeconds seconds) {
    poom::CivilTime c = poom::civilFromSeconds(seconds);
    char text[16];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", c.year, c.month, c.day);
    return text;
}

std::string formatDateTime(poom::LocalSeconds seconds) {
    poom::CivilTime c = poom::civilFromSeconds(seconds);
    char text[24];
    std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d", c.year, c.month, c.day, c.hour, c.minute);
    return text;
}

std::u16string dayRestriction(poom::LocalSeconds day) {
    // Keeps just the date part, so any time within a day gives the same restriction. The two
    // conditions select what overlaps the day, including an item that began earlier and ends
    // later.
    std::string date = formatDateTime(day).substr(0, 10);
    return crt::fromUtf8("[Start] <= \"" + date + " 23:59\" AND [End] >= \"" + date + " 00:00\"");
}

std::string takeText(BSTR text) {
    // The length comes from the BSTR itself, so zeros inside the text do not cut it short. A null
    // string gives empty text, and SysFreeString accepts null.
    std::string out = text ? crt::toUtf8(std::u16string_view(text, SysStringLen(text))) : std::string();
    SysFreeString(text);
    return out;
}

// SysAllocString makes its own copy, so text_ outlives the temporary converted string.
Bstr::Bstr(const std::string& text) : text_(SysAllocString(crt::fromUtf8(text).c_str())) {}

Bstr::~Bstr() {
    SysFreeString(text_);
}

} // namespace cedev
