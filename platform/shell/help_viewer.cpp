/*
 * Registers a built-in program that opens a help page in the host's browser, and reports on stderr
 * and in a message box when the page or a browser is missing.
 */
#include "shell/help_viewer.h"

#include <cstdio>
#include <mutex>
#include <string>

#include "crt/utf.h"
#include "kernel/help_viewer.h"
#include "kernel/process.h"
#include "winuser.h"

namespace shell {

namespace {

constexpr const char16_t* NoBrowser =
    u"The help cannot be shown: no web browser opened it.\n\nInstall xdg-utils and a web browser, or set "
    u"DAYWARDEN_BROWSER to a browser program.";

DWORD showHelp(const std::u16string& commandLine) {
    std::u16string problem;
    if (auto uri = kernel::process::helpUri(commandLine); !uri) {
        // Drops the topic for the message: "guide.htm#Main" is reported as "guide.htm". Without a
        // '#', find() gives npos and the whole command line is kept.
        std::u16string file = commandLine.substr(0, commandLine.find(u'#'));
        problem = u"The help file \"" + file + u"\" is not on the device.";
    } else if (!kernel::process::openOnHost(*uri)) {
        problem = NoBrowser;
    } else {
        return 0;
    }
    std::fprintf(stderr, "peghelp: %s\n", crt::toUtf8(problem).c_str());
    MessageBoxW(nullptr, problem.c_str(), u"Help", MB_OK | MB_ICONEXCLAMATION | MB_SETFOREGROUND);
    return 1;
}

} // namespace

void installHelpViewer() {
    static std::once_flag once;
    std::call_once(once, [] { kernel::process::registerBuiltIn(u"peghelp.exe", showHelp); });
}

} // namespace shell
