/*
 * Runs an editor or program on a second thread while the test's thread plays the user, sending
 * taps and keys and reading the screen from the automation dump. SetUp prepares the controls,
 * server and editors before logging on, and TearDown ends a program still running before logging
 * off. Between them start launches the thread and closed waits for it, sharing running_ and
 * result_. Lookups by id go through lineOf, which picks the control's visible line from the dump;
 * rectOf and textOf cut their answers from that line, and stateOf reads the one below it.
 */
#include "editor_fixture.h"

#include <chrono>
#include <cstdio>

#include "controls/common_controls.h"
#include "crt/utf.h"
#include "editors/editor_install.h"
#include "host/automation.h"
#include "objstore/window_poster.h"
#include "poom/server.h"
#include "shell/feedback.h"

namespace editortest {

namespace automation = host::automation;

void EditorTest::SetUp() {
    ASSERT_TRUE(device.isOpen());
    controls::registerControlClasses();
    shell::feedback::install();
    poom::registerServer();
    // Change notifications reach the windows as posted messages, as the host arranges.
    objstore::setWindowPoster(PostMessageW);
    editors::install();
    ASSERT_EQ(CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp,
                               reinterpret_cast<void**>(&app)),
              S_OK);
    ASSERT_EQ(app->Logon(0), S_OK);
}

// This runs even when an ASSERT ended the test or SetUp early, hence both guards. The thread must
// be joined first: the program may still be using app, and destroying a joinable std::thread
// terminates the process.
void EditorTest::TearDown() {
    if (program_.joinable()) {
        closed();
    }
    if (app) {
        app->Logoff();
        app->Release();
    }
}

void EditorTest::start(std::function<void()> program) {
    // Set before the thread exists, since the wait loop below would otherwise take a thread that
    // has not yet begun for a finished one.
    running_ = true;
    result_ = E_FAIL;
    // The function is captured by value because start returns while the thread is still running
    // it.
    program_ = std::thread([this, program] {
        program();
        running_ = false;
    });
    // The first window of the program appears before the user acts.
    for (int i = 0; i < 500 && running_ && automation::dump().find(" visible") == std::string::npos; ++i) {
        // Up to 500 rounds of 10 ms, about five seconds; running out is no failure here, and the
        // test's next lookup will report the missing control.
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

HRESULT EditorTest::closed() {
    for (int i = 0; i < 200 && running_; ++i) {
        automation::idle(100);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Each Escape records a failure, and up to five are sent so that dialogs stacked on one
    // another can close in turn.
    for (int i = 0; i < 5 && running_; ++i) {
        ADD_FAILURE() << "the program was still running; pressing Escape\n" << automation::dump();
        automation::key("Escape");
    }
    // The join also makes result_, which is not atomic, fit to read here. It needs a thread that
    // was started and not yet joined.
    program_.join();
    return result_;
}

namespace {

// The dump's line of the visible control with this id.
std::string lineOf(int id) {
    std::string dump = automation::dump();
    // A list that has just closed may leave the tree between two states for a moment.
    for (int i = 0; i < 20 && dump.empty(); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        dump = automation::dump();
    }
    std::string tag = " id=" + std::to_string(id) + " ";
    // An id may occur more than once in the dump, so matches on lines not marked visible are
    // passed over.
    for (std::size_t at = dump.find(tag); at != std::string::npos; at = dump.find(tag, at + 1)) {
        // On the first line rfind gives npos, and adding 1 wraps it to 0, the start of the dump.
        std::size_t begin = dump.rfind('\n', at) + 1;
        std::string line = dump.substr(begin, dump.find('\n', at) - begin);
        if (line.find(" visible") != std::string::npos) {
            return line;
        }
    }
    ADD_FAILURE() << "no visible control " << id << " in\n" << dump;
    return {};
}

} // namespace

RECT EditorTest::rectOf(int id) {
    std::string line = lineOf(id);
    auto at = line.find(" rect=(");
    int l = 0, t = 0, r = 0, b = 0;
    if (at == std::string::npos ||
        std::sscanf(line.c_str() + at, " rect=(%d,%d)-(%d,%d)", &l, &t, &r, &b) != 4) {
        ADD_FAILURE() << "no rectangle in " << line;
    }
    return RECT{l, t, r, b};
}

// The text ends at the quote followed by the rectangle, so quotes inside the text survive. The 7
// is the length of the opening marker.
std::string EditorTest::textOf(int id) {
    std::string line = lineOf(id);
    auto begin = line.find(" text=\"");
    auto end = line.find("\" rect=(");
    return begin == std::string::npos || end == std::string::npos ? ""
                                                                  : line.substr(begin + 7, end - begin - 7);
}

std::string EditorTest::stateOf(int id) {
    std::string line = lineOf(id);
    std::string dump = automation::dump();
    auto at = dump.find(line);
    if (line.empty() || at == std::string::npos) {
        return {};
    }
    // The state is the line after the control's own, returned without its indentation.
    auto begin = dump.find('\n', at) + 1;
    std::string next = dump.substr(begin, dump.find('\n', begin) - begin);
    return next.substr(next.find_first_not_of(' '));
}

void EditorTest::setChecked(int id, bool on) {
    // A tap toggles the box, so it is sent only when the state differs.
    if ((stateOf(id) == "checked") != on) {
        tapField(id);
    }
    EXPECT_EQ(stateOf(id), on ? "checked" : "unchecked") << "check box " << id;
}

void EditorTest::tapField(int id) {
    RECT r = rectOf(id);
    automation::tap((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

void EditorTest::replaceText(int id, const std::u16string& text) {
    RECT r = rectOf(id);
    // Counted in UTF-16 units and not in the dump's UTF-8 bytes: "é" is two bytes but needs one
    // Back.
    std::size_t old = crt::fromUtf8(textOf(id)).size();
    // Past the end of the text, so the caret lands after it.
    automation::tap(r.right - 3, (r.top + r.bottom) / 2);
    for (std::size_t i = 0; i < old; ++i) {
        automation::key("Back");
    }
    automation::type(text);
    EXPECT_EQ(crt::fromUtf8(textOf(id)), text) << "field " << id;
}

void EditorTest::choose(int id, int steps) {
    tapField(id);
    for (int i = 0; i < (steps < 0 ? -steps : steps); ++i) {
        automation::key(steps < 0 ? "Up" : "Down");
    }
    // A second tap closes the list; Return would be the dialog's OK.
    tapField(id);
}

void EditorTest::tapOk() {
    automation::tap(225, 13);
}

std::string EditorTest::messageBoxText() {
    std::string dump = automation::dump();
    auto at = dump.find("text \"");
    if (dump.find("message box \"") == std::string::npos || at == std::string::npos) {
        return {};
    }
    at += 6;
    // The text ends at a quote that closes a line, so quotes within a line are kept.
    return dump.substr(at, dump.find("\"\n", at) - at);
}

void onFreshThread(const std::function<void()>& body) {
    // Joining before the return lets the body capture the caller's locals by reference.
    std::thread(body).join();
}

// The caller receives the reference and must release it.
IAppointment* newAppointment(IPOutlookApp* app, const char16_t* subject, poom::LocalSeconds start,
                             poom::LocalSeconds end) {
    IUnknown* item = nullptr;
    EXPECT_EQ(app->CreateItem(olAppointmentItem, &item), S_OK);
    auto* appointment = static_cast<IAppointment*>(item);
    BSTR text = SysAllocString(subject);
    appointment->put_Subject(text);
    SysFreeString(text);
    appointment->put_Start(poom::dateFromSeconds(start));
    appointment->put_End(poom::dateFromSeconds(end));
    EXPECT_EQ(appointment->Save(), S_OK);
    return appointment;
}

// Frees the string it is given, so a BSTR may be passed only once; null gives an empty string.
std::u16string take(BSTR text) {
    std::u16string s = text ? std::u16string(text, SysStringLen(text)) : std::u16string();
    SysFreeString(text);
    return s;
}

} // namespace editortest
