/*
 * Turns the process's arguments into an Options value. One option table feeds both the parser and
 * the help text, so what is accepted and what is described stay together. A parse error is
 * answered first, then --help, then --version, and only after these are the option values checked,
 * in a fixed order. The first bad value ends the parse with an empty result and an exit code.
 */
#include "host/host_options.h"

#include <charconv>
#include <cstdio>
#include <vector>

#include "cmdline/help_text.h"
#include "cmdline/parser.h"
#include "crt/utf.h"
#include "host/automation.h"

namespace host {

namespace {

// Built on first use: a test's child role parses options while the statics are still being made.
const std::vector<cmdline::Option>& options() {
    // An entry holds the long name, the short letter (0 for none), the placeholder of its value
    // (empty for a plain switch) and the help text. The long names must match the strings looked
    // up in parseHostOptions.
    static const std::vector<cmdline::Option> table = {
        {"device", 0, "DIR",
         "the device directory (else $DAYWARDEN_DEVICE, else ~/.local/share/daywarden/device; created when "
         "missing)"},
        {"scale", 0, "N", "show the 240 x 320 screen N times larger, 1 to 8 (default: fit the desktop)"},
        {"headless", 0, "", "run without a window"},
        {"clock", 0, "YYYY-MM-DDTHH:MM", "set and freeze the device clock"},
        {"script", 0, "FILE", "drive the program with an automation script, then close it"},
        {"reminders", 0, "", "run only the device's reminders, as desktop notifications, without the window"},
        {"open", 0, "FILE",
         "import an iCalendar, vCalendar or vCard file (- for standard input) and show the day of its first "
         "item, in the Daywarden running on the device if there is one"},
        {"help", 'h', "", "show this text"},
        {"version", 0, "", "show the version"},
    };
    return table;
}

void printHelp() {
    std::string text = "Usage: daywarden [OPTIONS] [--] [PROGRAM ARGUMENTS]\n"
                       "Runs Daywarden on a device.\n\n"
                       "Options:\n" +
                       cmdline::optionList(options()) + "\n" +
                       cmdline::wrap("Everything else is passed to the program; after \"--\" also what looks "
                                     "like an option.",
                                     0);
    std::fputs(text.c_str(), stdout);
}

// Returns the empty result itself, so that a check can refuse in a single return statement.
std::optional<Options> bad(int& exitCode, const std::string& reason) {
    std::fprintf(stderr, "daywarden: %s (see daywarden --help)\n", reason.c_str());
    exitCode = 2;
    return std::nullopt;
}

} // namespace

std::optional<Options> parseHostOptions(int argc, char** argv, int& exitCode) {
    // Skips the program's own name, so argc must be at least 1.
    cmdline::Parsed parsed = cmdline::parse(std::vector<std::string>(argv + 1, argv + argc), options());
    if (!parsed.error.empty())
        return bad(exitCode, parsed.error);
    // Comes before the values are checked: "--help --scale 99" prints the help and exits with 0.
    if (parsed.has("help")) {
        printHelp();
        exitCode = 0;
        return std::nullopt;
    }
    if (parsed.has("version")) {
        std::printf("daywarden %s\n", DW_VERSION);
        exitCode = 0;
        return std::nullopt;
    }
    Options o;
    o.headless = parsed.has("headless");
    o.reminders = parsed.has("reminders");
    if (auto device = parsed.value("device")) {
        if (device->empty())
            return bad(exitCode, "--device needs a directory");
        o.device = *device;
    }
    if (auto script = parsed.value("script")) {
        if (script->empty())
            return bad(exitCode, "--script needs a file");
        o.script = *script;
    }
    if (auto open = parsed.value("open")) {
        // A launcher given no file expands "--open=%f" to "--open=": the program starts as usual.
        if (!open->empty())
            o.open = *open;
    }
    // Tests the stored file, not the option's presence, so an empty "--open=" together with
    // --reminders is accepted.
    if (o.open && o.reminders)
        return bad(exitCode, "--open and --reminders cannot be used together");
    if (auto scale = parsed.value("scale")) {
        // The end pointer must reach the end of the text: "2x" yields 2 but stops at the x and is
        // refused. An explicit 0 is refused too, although 0 is the field's default for fitting the
        // desktop.
        auto [end, error] = std::from_chars(scale->data(), scale->data() + scale->size(), o.scale);
        if (error != std::errc() || end != scale->data() + scale->size() || o.scale < 1 || o.scale > 8)
            return bad(exitCode, "--scale wants 1 to 8, not '" + *scale + "'");
    }
    if (auto clock = parsed.value("clock")) {
        o.clock = automation::parseClock(*clock);
        if (!o.clock)
            return bad(exitCode, "--clock wants YYYY-MM-DDTHH:MM, not '" + *clock + "'");
    }
    // A space goes in only once there is text before it, so "a" and "b" become "a b" with no
    // leading space.
    for (const std::string& argument : parsed.operands) {
        if (!o.commandLine.empty())
            o.commandLine += u' ';
        o.commandLine += crt::fromUtf8(argument);
    }
    return o;
}

} // namespace host
