/*
 * Turns a help command line into a file URI and passes it to the host to open. helpUri separates
 * the anchor, finds the file through the device file system and builds the URI; runHelpViewer
 * turns the outcome into an exit code.
 */
#include "kernel/help_viewer.h"

#include <cstdio>

#include "crt/utf.h"
#include "kernel/file_system.h"
#include "kernel/process.h"

namespace kernel::process {
namespace {

// Percent-encodes what a file URI's path may not carry as it is.
std::string encodePath(const std::string& path) {
    static const char hex[] = "0123456789ABCDEF";
    std::string out;
    // The unsigned type keeps both hex digits within 0 to 15 for bytes above 127: the UTF-8 bytes
    // of "é" become "%C3%A9".
    for (unsigned char c : path) {
        bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '/' ||
                     c == '-' || c == '_' || c == '.' || c == '~';
        if (plain) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

} // namespace

std::optional<std::string> helpUri(const std::u16string& commandLine) {
    std::u16string file = commandLine;
    std::u16string anchor;
    if (auto hash = file.find(u'#'); hash != std::u16string::npos) {
        anchor = file.substr(hash + 1);
        file.resize(hash);
    }
    // Trimmed after the anchor is cut, so "a.htm #Top" also yields "a.htm".
    while (!file.empty() && file.back() == u' ') {
        file.pop_back();
    }
    if (file.empty()) {
        return std::nullopt;
    }
    if (file.find(u'\\') == std::u16string::npos) {
        file = u"\\Windows\\" + file;
    }
    auto host = hostPath(file.c_str());
    std::error_code error;
    if (!host || !std::filesystem::is_regular_file(*host, error)) {
        return std::nullopt;
    }
    std::string uri = "file://" + encodePath(std::filesystem::absolute(*host, error).string());
    if (!anchor.empty()) {
        uri += "#" + crt::toUtf8(anchor);
    }
    return uri;
}

DWORD runHelpViewer(const std::u16string& commandLine) {
    auto uri = helpUri(commandLine);
    if (!uri) {
        std::fprintf(stderr, "peghelp: no help file for '%s' on the device\n",
                     crt::toUtf8(commandLine).c_str());
        return 1;
    }
    return openOnHost(*uri) ? 0 : 1;
}

} // namespace kernel::process
