/*
 * Carries window searches, messages and foreground requests between processes as byte messages
 * over the device bus. The outgoing functions pack their arguments into 64-bit words and counted
 * text; the answer functions, registered by start() under the same topic names, unpack them in the
 * same order and call the ordinary window functions here. The two sides share nothing but this
 * layout, so a change to one needs the same change in its partner. A search and WM_COPYDATA wait
 * for a reply, while posts and foreground requests do not. Except for a search, the target process
 * is read out of the handle itself.
 */
#include "user/remote_windows.h"

#include <atomic>
#include <cstring>
#include <mutex>
#include <thread>

#include "device/bus.h"
#include "user/window.h"
#include "winbase.h"

namespace user::remote {
namespace {

using device::bus::Bytes;

// The limit applies to one request, and findWindow asks its peers in turn, so three silent peers
// can hold it up for about 15 seconds.
constexpr DWORD kTimeoutMs = 5000;

// Lowest byte first, always eight bytes: 0x0102 goes out as 02 01 and six zeros. The fixed width
// is what lets the readers use offsets such as 8, 16 and 24.
void putWord(Bytes& out, std::uint64_t v) {
    for (int i = 0; i < 8; ++i) {
        out.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
    }
}
// Bytes past the end count as zero, so a short message yields smaller numbers rather than a read
// outside the span.
std::uint64_t getWord(std::span<const std::uint8_t> in, std::size_t at) {
    std::uint64_t v = 0;
    for (int i = 0; i < 8 && at + i < in.size(); ++i) {
        v |= static_cast<std::uint64_t>(in[at + i]) << (8 * i);
    }
    return v;
}
// A length in characters, then two bytes for each, low byte first: "Hi" becomes the word 2 and 48
// 00 69 00 in hex. A null or numeric text has no characters to copy and is sent as a length of all
// ones, which keeps it distinct from an empty string, whose length is 0.
void putText(Bytes& out, const WCHAR* text) {
    if (text == nullptr || IS_INTRESOURCE(text)) {
        putWord(out, ~std::uint64_t{0});
        return;
    }
    std::u16string s(text);
    putWord(out, s.size());
    for (WCHAR c : s) {
        out.push_back(static_cast<std::uint8_t>(c & 0xFF));
        out.push_back(static_cast<std::uint8_t>(c >> 8));
    }
}
// Moves `at` past what it read, so calls in a row must follow the order of the putText calls.
// False means the text was absent, and `out` is then left as it was.
bool getText(std::span<const std::uint8_t> in, std::size_t& at, std::u16string& out) {
    std::uint64_t n = getWord(in, at);
    at += 8;
    if (n == ~std::uint64_t{0}) {
        return false;
    }
    out.clear();
    // The bound on the input stops a length larger than the message; the text is then just what
    // arrived.
    for (std::uint64_t i = 0; i < n && at + 1 < in.size(); ++i, at += 2) {
        out.push_back(static_cast<WCHAR>(in[at] | (in[at + 1] << 8)));
    }
    return true;
}

// A null argument matches anything. The class is compared through sameName, the title exactly, and
// the first match in the desktop's child order wins.
HWND findLocal(const std::u16string* cls, const std::u16string* title) {
    std::lock_guard lock(treeLock());
    for (auto& top : desktop().children) {
        if (cls != nullptr && !sameName(top->cls->name, *cls)) {
            continue;
        }
        if (title != nullptr && top->text != *title) {
            continue;
        }
        return top->handle;
    }
    return nullptr;
}

// Sends to this process's windows from a thread that ends with the call: a thread that sent keeps
// a message queue, and the bus's thread, which never waits for messages, would then never count as
// idle to automation.
template <typename Call> void onPassingThread(Call call) {
    // Joining before returning is what allows the callers' lambdas to capture locals by reference.
    std::thread(call).join();
}

Bytes answerFind(DWORD, std::span<const std::uint8_t> message) {
    std::size_t at = 0;
    std::u16string cls;
    std::u16string title;
    bool hasClass = getText(message, at, cls);
    bool hasTitle = getText(message, at, title);
    Bytes out;
    putWord(out, reinterpret_cast<std::uint64_t>(
                     findLocal(hasClass ? &cls : nullptr, hasTitle ? &title : nullptr)));
    return out;
}

Bytes answerCopyData(DWORD, std::span<const std::uint8_t> message) {
    auto window = reinterpret_cast<HWND>(getWord(message, 0));
    WPARAM wParam = getWord(message, 8);
    COPYDATASTRUCT data{};
    data.dwData = getWord(message, 16);
    // The data follows three words, 24 bytes; the min keeps the start inside a message shorter
    // than that. This copy must outlive the send, since lpData points into it.
    Bytes payload(message.begin() + std::min<std::size_t>(24, message.size()), message.end());
    // The size is taken from the bytes that arrived, not sent as a field of its own.
    data.cbData = static_cast<DWORD>(payload.size());
    data.lpData = payload.empty() ? nullptr : payload.data();
    LRESULT r = 0;
    onPassingThread([&] { r = SendMessageW(window, WM_COPYDATA, wParam, reinterpret_cast<LPARAM>(&data)); });
    Bytes out;
    putWord(out, static_cast<std::uint64_t>(r));
    return out;
}

Bytes answerPost(DWORD, std::span<const std::uint8_t> message) {
    PostMessageW(reinterpret_cast<HWND>(getWord(message, 0)), static_cast<UINT>(getWord(message, 8)),
                 getWord(message, 16), static_cast<LPARAM>(getWord(message, 24)));
    return {};
}

std::atomic<ForegroundListener> foregroundListener{nullptr};

Bytes answerForeground(DWORD, std::span<const std::uint8_t> message) {
    auto window = reinterpret_cast<HWND>(getWord(message, 0) | 1);
    onPassingThread([&] { SetForegroundWindow(window); }); // it sends WM_ACTIVATE
    // Loaded once into a local, so that a listener removed between the test and the call cannot
    // become a call through null.
    if (ForegroundListener listener = foregroundListener.load()) {
        listener();
    }
    return {};
}

std::atomic<bool> started{false};

} // namespace

bool start() {
    // The exchange lets one caller register and gives later ones true at once; a failed
    // registration clears the flag again, so start() can be retried.
    if (started.exchange(true)) {
        return true;
    }
    bool ok = device::bus::listen("user.find", answerFind) &&
              device::bus::listen("user.copydata", answerCopyData) &&
              device::bus::listen("user.post", answerPost) &&
              device::bus::listen("user.foreground", answerForeground);
    if (!ok) {
        started = false;
    }
    return ok;
}

void setForegroundListener(ForegroundListener listener) {
    foregroundListener = listener;
}

HWND findWindow(const WCHAR* className, const WCHAR* title) {
    Bytes request;
    putText(request, className);
    putText(request, title);
    for (DWORD pid : device::bus::peers()) {
        auto answer = device::bus::request(pid, "user.find", request, kTimeoutMs);
        // A peer that gave no reply or a short one is passed over like one without a match, and
        // the next is asked.
        if (answer && answer->size() >= 8) {
            if (auto h = reinterpret_cast<HWND>(getWord(*answer, 0)); h != nullptr) {
                return h;
            }
        }
    }
    return nullptr;
}

LRESULT send(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DWORD pid = processOfHandle(window);
    if (message == WM_COPYDATA) {
        auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lParam);
        Bytes request;
        putWord(request, reinterpret_cast<std::uint64_t>(window));
        putWord(request, wParam);
        putWord(request, data != nullptr ? data->dwData : 0);
        // The sender's pointer means nothing in the other process, so the bytes themselves travel.
        // With a null lpData no bytes follow, and the receiver sees a size of 0.
        if (data != nullptr && data->lpData != nullptr) {
            auto* bytes = static_cast<const std::uint8_t*>(data->lpData);
            request.insert(request.end(), bytes, bytes + data->cbData);
        }
        auto answer = device::bus::request(pid, "user.copydata", request, kTimeoutMs);
        // 0 stands both for a missing reply and for a window procedure that returned 0.
        return answer && answer->size() >= 8 ? static_cast<LRESULT>(getWord(*answer, 0)) : 0;
    }
    // Other messages carry no pointers the other process could read; they arrive as posted.
    post(window, message, wParam, lParam);
    return 0;
}

// The result is the bus's own; answerPost reports nothing back about the window.
bool post(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    Bytes request;
    putWord(request, reinterpret_cast<std::uint64_t>(window));
    putWord(request, message);
    putWord(request, wParam);
    putWord(request, static_cast<std::uint64_t>(lParam));
    return device::bus::post(processOfHandle(window), "user.post", request);
}

bool setForeground(HWND window) {
    Bytes request;
    putWord(request, reinterpret_cast<std::uint64_t>(window));
    return device::bus::post(processOfHandle(window), "user.foreground", request);
}

} // namespace user::remote
