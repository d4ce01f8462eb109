/*
 * Plays a script of user actions against the running program and reports what it shows. runScript
 * hands each line to runLine, which parses it and calls the matching action; the actions put
 * stylus, key and character input in and wait for idle around it, so that each starts from the
 * settled result of the one before. Pictures and window dumps are taken after such a wait too. The
 * stopping flag is shared by the waits and the script loop: once set, waits give up and the script
 * ends, which counts as a stop and not as an error.
 */
#include "host/automation.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <chrono>
#include <fstream>
#include <sstream>
#include <thread>

#include "crt/utf.h"
#include "gdi/surface_dc.h"
#include "kernel/clock.h"
#include "notify/reminder_service.h"
#include "user/automation_dump.h"
#include "user/input.h"
#include "user/message_queue.h"
#include "user/screen_frame.h"
#include "user/sound.h"
#include "user/window.h"
#include "windows.h"

namespace host::automation {
namespace {

// Escapes quotes, backslashes and newlines so that a window's text stays on its one line of the
// dump. Working on UTF-8 bytes is sound because no byte of a longer sequence equals an ASCII
// character.
std::string quote(std::u16string_view text) {
    std::string out = "\"";
    for (char c : crt::toUtf8(text)) {
        if (c == '"' || c == '\\') {
            out += '\\';
        }
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// Writes the window, then what it says about itself, then its children by recursion, two spaces
// deeper at each level.
void dumpWindow(HWND w, int depth, std::string& out) {
    WCHAR cls[64] = {};
    GetClassNameW(w, cls, 64);
    int length = GetWindowTextLengthW(w);
    // One unit more for the terminator that GetWindowTextW writes; the resize below drops it
    // again.
    std::u16string text(static_cast<std::size_t>(length) + 1, u'\0');
    GetWindowTextW(w, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(length));
    RECT r;
    GetWindowRect(w, &r);
    std::string indent(static_cast<std::size_t>(depth) * 2, ' ');
    std::ostringstream line;
    line << indent << crt::toUtf8(cls) << " id=" << GetDlgCtrlID(w) << " text=" << quote(text) << " rect=("
         << r.left << "," << r.top << ")-(" << r.right << "," << r.bottom << ")"
         << (IsWindowVisible(w) ? " visible" : " hidden");
    // The focus belongs to the window's own thread.
    DWORD thread = GetWindowThreadProcessId(w, nullptr);
    auto queue = user::queueOfThread(thread);
    if (queue && queue->focus == w) {
        line << " focused";
    }
    out += line.str() + "\n";
    std::u16string extra;
    // The window fills extra through the pointer. SendMessageW returns only after the message is
    // handled, so a local string will do; a window that does not answer leaves it empty and adds
    // no lines.
    SendMessageW(w, user::automationDumpMessage(), 0, reinterpret_cast<LPARAM>(&extra));
    std::istringstream lines(crt::toUtf8(extra));
    for (std::string l; std::getline(lines, l);) {
        out += indent + "  " + l + "\n";
    }
    for (HWND c = GetWindow(w, GW_CHILD); c != nullptr; c = GetWindow(c, GW_HWNDNEXT)) {
        dumpWindow(c, depth + 1, out);
    }
}

UINT keyNamed(std::string_view name) {
    struct Named {
        std::string_view name;
        UINT vk;
    };
    static const Named names[] = {{"Left", VK_LEFT}, {"Right", VK_RIGHT},   {"Up", VK_UP},
                                  {"Down", VK_DOWN}, {"Return", VK_RETURN}, {"Escape", VK_ESCAPE},
                                  {"Tab", VK_TAB},   {"Back", VK_BACK},     {"Space", VK_SPACE}};
    for (const auto& n : names) {
        if (n.name == name) {
            return n.vk;
        }
    }
    // Letters and digits have their upper-case ASCII code as key code: "a" and "A" both give 0x41.
    // Names in the table must match in case.
    if (name.size() == 1 && std::isalnum(static_cast<unsigned char>(name[0]))) {
        return static_cast<UINT>(std::toupper(static_cast<unsigned char>(name[0])));
    }
    // 0 stands for an unknown name, and key() relies on it.
    return 0;
}

} // namespace

namespace {
// Atomic because stop() may be called while another thread is in one of the waits. Nothing here
// sets it back.
std::atomic<bool> stopping{false};
} // namespace

bool idle(DWORD timeoutMs) {
    // In slices, so that a stop ends the wait.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    for (;;) {
        if (stopping) {
            return false;
        }
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline -
                                                                          std::chrono::steady_clock::now());
        // The time left can be below 0 by now, which an unsigned DWORD would turn into a huge
        // wait.
        DWORD slice = static_cast<DWORD>(std::clamp<long long>(left.count(), 0, 50));
        if (user::waitUntilAllIdle(slice)) {
            return true;
        }
        // The slice just waited covered all that was left. A timeout of 120 that runs out takes
        // slices of about 50, 50 and 20; a timeout of 0 still gets one look.
        if (left.count() <= 50) {
            return false;
        }
    }
}

void stop() {
    stopping = true;
}

bool waitForWindow(std::u16string_view className, std::u16string_view title, DWORD timeoutMs) {
    auto shown = [&] {
        for (HWND w : user::topLevelWindows()) {
            WCHAR name[64] = {};
            WCHAR text[256] = {};
            GetClassNameW(w, name, 64);
            GetWindowTextW(w, text, 256);
            // Hidden windows do not count, and class and title must match in full, not just at
            // their start.
            if (IsWindowVisible(w) && std::u16string_view(name) == className &&
                (title.empty() || std::u16string_view(text) == title)) {
                return true;
            }
        }
        return false;
    };
    auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
    while (!shown()) {
        // Checked after a look, so even a timeout of 0 finds a window that is already shown.
        if (stopping || std::chrono::steady_clock::now() >= deadline) {
            return false;
        }
        // Each look waits for a moment of idle (or a slice of the wait), so that the program's
        // own work comes first.
        user::waitUntilAllIdle(50);
        // With the program idle the wait above can return at once, and without this pause the loop
        // would spin.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // This wait has its own default timeout, so the call can last longer than timeoutMs.
    return idle();
}

// The stylus goes down and up together, as a person taps: a window that follows the stylus in a
// modal loop after the down (the tap-and-hold gesture) is not idle, so waiting in between would
// hold the stylus down until the gesture took it for a hold.
void tap(int x, int y) {
    idle();
    user::input::stylusDown(POINT{x, y});
    user::input::stylusUp(POINT{x, y});
    idle();
}

void hold(int x, int y) {
    idle();
    user::input::stylusDown(POINT{x, y}, true);
    // The wait that tap avoids is wanted here: the window gets to take the stylus for held before
    // it goes up.
    idle();
    user::input::stylusUp(POINT{x, y});
    idle();
}

void drag(int x1, int y1, int x2, int y2) {
    idle();
    user::input::stylusDown(POINT{x1, y1});
    constexpr int steps = 8;
    for (int i = 1; i <= steps; ++i) {
        // Multiplying before dividing keeps the steps even and the last one exact: from 0 to 100
        // they are 12, 25, 37, 50, 62, 75, 87, 100. As in tap, nothing waits for idle while the
        // stylus is down.
        user::input::stylusMove(POINT{x1 + (x2 - x1) * i / steps, y1 + (y2 - y1) * i / steps});
    }
    user::input::stylusUp(POINT{x2, y2});
    idle();
}

bool key(std::string_view name) {
    bool ctrl = name.starts_with("Ctrl+");
    if (ctrl) {
        name.remove_prefix(5);
    }
    UINT vk = keyNamed(name);
    // An unknown name is refused before any input is sent, so no key is left down.
    if (vk == 0) {
        return false;
    }
    idle();
    if (ctrl) {
        user::input::keyDown(VK_CONTROL);
    }
    user::input::keyDown(vk);
    // The input calls for keys and characters are separate, so a key that types something needs
    // both. The character is lower case even for "A", as no Shift is held; capitals go through
    // type(). With Ctrl down no character is sent.
    if (!ctrl && name.size() == 1) {
        user::input::character(static_cast<WCHAR>(std::tolower(static_cast<unsigned char>(name[0]))));
    } else if (vk == VK_SPACE && !ctrl) {
        user::input::character(u' ');
    }
    user::input::keyUp(vk);
    // Ctrl goes up last, so that it is held for the whole of the other key's press.
    if (ctrl) {
        user::input::keyUp(VK_CONTROL);
    }
    idle();
    return true;
}

// Sends characters without key presses, one code unit at a time, so a surrogate pair arrives as
// two.
void type(std::u16string_view text) {
    idle();
    for (WCHAR c : text) {
        user::input::character(c);
    }
    idle();
}

void clock(const SYSTEMTIME& time) {
    idle();
    kernel::clock::freeze(time);
    // A null window means all windows: whatever shows the time is painted again with the new one
    // before the second wait ends.
    InvalidateRect(nullptr, nullptr, FALSE);
    idle();
}

bool shot(const std::filesystem::path& file) {
    idle();
    return gdi::writePng(user::screen::frame(), file);
}

std::string dump() {
    idle();
    std::string out;
    auto tops = user::topLevelWindows();
    for (HWND w : tops) {
        // The reminder service's window is never on the screen.
        WCHAR name[32] = {};
        GetClassNameW(w, name, 32);
        if (std::u16string_view(name) == notify::kServiceWindowClass) {
            continue;
        }
        dumpWindow(w, 0, out);
    }
    // Heard or not, a beep shows here: a script can tell that an action was refused.
    out += "beeps=" + std::to_string(user::sound::beepCount()) + "\n";
    return out;
}

std::optional<SYSTEMTIME> parseClock(std::string_view text) {
    int y, mo, d, h, mi;
    char tail;
    std::string s(text);
    // The last field is there to fail: 5 means the five numbers and nothing after them, while a
    // trailing "x" makes it 6 and the text is refused. The widths are upper limits, so 7:8 is read
    // as well as 07:08.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2dT%2d:%2d%c", &y, &mo, &d, &h, &mi, &tail) != 5) {
        return std::nullopt;
    }
    SYSTEMTIME t{static_cast<WORD>(y), static_cast<WORD>(mo), 0, static_cast<WORD>(d),
                 static_cast<WORD>(h), static_cast<WORD>(mi), 0, 0};
    FILETIME ft;
    // Turns away dates that do not exist, such as 31 April.
    if (!SystemTimeToFileTime(&t, &ft)) {
        return std::nullopt;
    }
    // The way back through FILETIME fills in the day of the week, which was set to 0 above.
    FileTimeToSystemTime(&ft, &t);
    return t;
}

ScriptResult runLine(std::string_view line) {
    auto trim = [](std::string_view s) {
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) {
            s.remove_prefix(1);
        }
        while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) {
            s.remove_suffix(1);
        }
        return s;
    };
    line = trim(line);
    if (line.empty() || line.front() == '#') {
        return {};
    }
    auto space = line.find(' ');
    std::string_view command = line.substr(0, space);
    std::string_view rest =
        space == std::string_view::npos ? std::string_view{} : trim(line.substr(space + 1));
    std::istringstream args{std::string(rest)};
    auto ints = [&](int n, int* out) {
        for (int i = 0; i < n; ++i) {
            if (!(args >> out[i])) {
                return false;
            }
        }
        std::string extra;
        // True only if nothing follows the numbers. "tap 10 20 30" therefore fails here, matches
        // no other branch and ends as a bad command.
        return !(args >> extra);
    };
    int v[4];
    if (command == "tap" && ints(2, v)) {
        tap(v[0], v[1]);
    } else if (command == "hold" && ints(2, v)) {
        hold(v[0], v[1]);
    } else if (command == "drag" && ints(4, v)) {
        drag(v[0], v[1], v[2], v[3]);
    } else if (command == "key" && !rest.empty()) {
        if (!key(rest)) {
            return {false, 0, "unknown key '" + std::string(rest) + "'"};
        }
    } else if (command == "type") {
        // rest has been trimmed, so spaces at either end of the text are not typed.
        type(crt::fromUtf8(rest));
    } else if (command == "idle" && rest.empty()) {
        // A wait cut short by stop() is no error; runScript reports the stop before its next line.
        if (!idle() && !stopping) {
            return {false, 0, "the program did not become idle"};
        }
    } else if (command == "clock") {
        auto t = parseClock(rest);
        if (!t) {
            return {false, 0, "clock needs YYYY-MM-DDTHH:MM, not '" + std::string(rest) + "'"};
        }
        clock(*t);
    } else if (command == "shot" && !rest.empty()) {
        if (!shot(std::filesystem::path(std::string(rest)))) {
            return {false, 0, "cannot write " + std::string(rest)};
        }
    } else if (command == "window" && !rest.empty()) {
        // window CLASS [TITLE]: the title is the rest of the line.
        auto gap = rest.find(' ');
        std::u16string className = crt::fromUtf8(rest.substr(0, gap));
        // Without a title the string is empty, and a window of the class with any title will do.
        std::u16string title =
            gap == std::string_view::npos ? u"" : crt::fromUtf8(trim(rest.substr(gap + 1)));
        if (!waitForWindow(className, title) && !stopping) {
            return {false, 0, "no window '" + std::string(rest) + "' was shown"};
        }
    } else if (command == "dump" && !rest.empty()) {
        std::ofstream out{std::string(rest)};
        out << dump();
        // One test for both failures: a file that did not open puts the stream in the failed
        // state, and so does a failed write.
        if (!out) {
            return {false, 0, "cannot write " + std::string(rest)};
        }
    } else {
        return {false, 0, "bad command '" + std::string(line) + "'"};
    }
    return {};
}

ScriptResult runScript(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) {
        return {false, 0, "cannot read script " + file.string()};
    }
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        if (stopping) {
            // ok stays true, and number is the line that was not run.
            return ScriptResult{true, number, "", true};
        }
        ScriptResult r = runLine(line);
        if (!r.ok) {
            // runLine does not know its place in the file and leaves 0. Lines count from 1, with
            // blank lines and comments included.
            r.line = number;
            return r;
        }
    }
    return {};
}

} // namespace host::automation
