// A temporary device with a frozen clock, the store logged on and the editors installed. An item's
// editor runs on a thread of its own, as a program's Display would, while the test's thread acts
// as the user through the automation interface, finding the fields by their ids in the dump.
#pragma once

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <thread>

#include "pimstore.h"
#include "poom/local_time.h"
#include "support/temp_device.h"
#include "windows.h"

namespace editortest {

class EditorTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    static poom::LocalSeconds at(int y, int mo, int d, int h = 0, int mi = 0) {
        return *poom::secondsFromCivil({y, mo, d, h, mi, 0});
    }

    // The item's Display, on a thread of its own; `closed` waits until it returns.
    template <class Item> void display(Item* item) {
        start([this, item] { result_ = item->Display(); });
    }
    void start(std::function<void()> program);
    // Waits for the dialog to close; presses Escape (and fails) when it stays open.
    HRESULT closed();

    // Where the control with this id is on the screen, and its text, from the dump.
    RECT rectOf(int id);
    std::string textOf(int id);
    // The line the control adds under its own in the dump: `checked`, `selection "Once"`.
    std::string stateOf(int id);
    void setChecked(int id, bool on);
    void tapField(int id);
    // Taps into the field, erases its text with Back and types the new one.
    void replaceText(int id, const std::u16string& text);
    // Opens the drop-down list, moves its selection `steps` rows (up when negative) and closes it.
    void choose(int id, int steps);
    // The Done button in the navigation bar.
    void tapOk();
    // The text of the one message box on the screen, or "" when none shows.
    std::string messageBoxText();

    support::TempDevice device{support::makeTime(2026, 12, 22, 9, 0)};
    IPOutlookApp* app = nullptr;

private:
    std::thread program_;
    std::atomic<bool> running_{false};
    HRESULT result_ = E_FAIL;
};

// Runs `body` on a thread of its own. The store's reads on a thread that has read before may
// still see that thread's earlier snapshot after another thread committed (the store keeps a
// finished query of each thread's connection open), so the tests read what an editor saved from
// a fresh connection.
void onFreshThread(const std::function<void()>& body);

IAppointment* newAppointment(IPOutlookApp* app, const char16_t* subject, poom::LocalSeconds start,
                             poom::LocalSeconds end);
std::u16string take(BSTR text);

} // namespace editortest
