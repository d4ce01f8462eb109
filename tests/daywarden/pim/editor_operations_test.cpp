// The operations that open the store's editors, with a scripted editor standing in for the user.
#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "core/app_settings.h"
#include "device/device.h"
#include "pim/bstr.h"
#include "pim/pim_session.h"
#include "pim_store.h"
#include "poom/editor_hook.h"
#include "poom/server.h"
#include "support/child_process.h"
#include "windows.h"
#include <unistd.h>

namespace {

using Texts = std::vector<std::u16string>;

// What the user does in the editor: types a subject (or none), then closes it.
std::function<HRESULT(poom::ItemKind, IUnknown*)> userInEditor;

// The hook takes a plain function, so this one forwards to the replaceable callback. The callback
// must be set before an operation opens the editor, since calling an empty std::function throws.
HRESULT scriptedEditor(poom::ItemKind kind, IUnknown* item, HWND) {
    return userInEditor(kind, item);
}

// The kind decides which interface the item is asked for. A contact gets the text as its first
// name. Nothing is saved here, so a test that finds the text in the store also shows that the
// session saved the item.
HRESULT typeSubject(poom::ItemKind kind, IUnknown* item, const char16_t* text) {
    Bstr subject(text);
    if (kind == poom::ItemKind::Appointment)
        return queryInterface<IAppointment>(item, IID_IAppointment)->put_Subject(subject.get());
    if (kind == poom::ItemKind::Task)
        return queryInterface<ITask>(item, IID_ITask)->put_Subject(subject.get());
    return queryInterface<IContact>(item, IID_IContact)->put_FirstName(subject.get());
}

class EditorOperationsTest : public PimStoreTest {
protected:
    void SetUp() override {
        PimStoreTest::SetUp();
        poom::setEditor(scriptedEditor);
        typing(u"Lunch");
    }
    // The hook and the callback are globals that outlive the fixture, so both are cleared before
    // the base class takes its own state down.
    void TearDown() override {
        poom::setEditor(nullptr);
        userInEditor = nullptr;
        PimStoreTest::TearDown();
    }
    void typing(const char16_t* subject) {
        // The lambda keeps the pointer and not a copy of the text. String literals live long
        // enough; a buffer that ends before the editor opens would not.
        userInEditor = [subject](poom::ItemKind kind, IUnknown* item) {
            return typeSubject(kind, item, subject);
        };
    }
};

TEST_F(EditorOperationsTest, ANewAppointmentTakesTheDateAndTheStoresTimeOfDay) {
    // The clock stands at 10:00, so the store's default start is 11:00, for an hour.
    ASSERT_TRUE(session.newAppointment(day(3, 17, 20)));
    // The 17:20 passed in leaves no trace: from day(3, 17, 20) only 16 March is used, and the
    // entry runs from 11:00 to 12:00.
    EXPECT_EQ(dayTexts(day(3)), Texts{u"11:00A-12:00P Lunch"});
    EXPECT_EQ(dayTexts(day(0)), Texts{});
}

TEST_F(EditorOperationsTest, ANewAppointmentLeftWithoutSubjectIsRemoved) {
    typing(u"");
    EXPECT_TRUE(session.newAppointment(day(3)));
    EXPECT_EQ(dayTexts(day(3)), Texts{});
}

// A program that starts a new appointment and is killed while its editor is open.
HRESULT editorThatNeverCloses(poom::ItemKind, IUnknown*, HWND) {
    std::printf("editing\n");
    std::fflush(stdout);
    for (;;)
        pause();
}

support::ChildRole killedWhileEditing("killed-while-editing", [] {
    const char* dir = std::getenv("DAYWARDEN_DEVICE");
    if (dir == nullptr || device::open(dir))
        return 3;
    poom::registerServer();
    poom::setEditor(editorThatNeverCloses);
    AppSettings settings;
    PimSession session(settings);
    if (!session.open(nullptr))
        return 4;
    SYSTEMTIME date{};
    GetLocalTime(&date);
    session.newAppointment(date);
    return 5;
});

// The new appointment is stored before its editor opens; when the program never comes back from
// the editor, the next start removes it, and keeps an appointment that has a subject.
TEST_F(EditorOperationsTest, ANewAppointmentLeftByAKilledProgramIsRemovedAtTheNextStart) {
    const LONG kept = addAppointment({.subject = u"Kept", .start = day(0, 9)});
    support::ChildProcess child = support::ChildProcess::role("killed-while-editing", device.environment());
    ASSERT_TRUE(child.started());
    ASSERT_EQ(child.readLine(), std::optional<std::string>("editing"));
    child.kill();
    child.wait();
    ASSERT_EQ(dayTexts(day(0)).size(), 2u) << "the killed program left its new appointment";

    PimSession nextStart(settings);
    ASSERT_TRUE(nextStart.open(nullptr));
    EXPECT_EQ(dayTexts(day(0)), Texts{u"9:00A-10:00A Kept"});
    EXPECT_TRUE(exists(kept));
}

TEST_F(EditorOperationsTest, WithoutAnEditorTheNewAppointmentStaysSaved) {
    poom::setEditor(nullptr);
    EXPECT_FALSE(session.newAppointment(day(3)));
    // The appointment is in the store before its editor opens, so a failing editor still leaves
    // one entry. Tasks differ, as the check below shows.
    EXPECT_EQ(dayTexts(day(3)).size(), 1u);
    EXPECT_FALSE(session.newTask());
    // With no option set the dates filter nothing out, so an empty list means that no task was
    // stored.
    settings.TaskOptions = 0;
    EXPECT_EQ(taskSubjects(wholeDay(0)), Texts{}) << "a new task is saved only after its editor";
    EXPECT_FALSE(session.newContact());
}

TEST_F(EditorOperationsTest, OpeningAnItemSavesWhatTheEditorChanged) {
    const LONG appointmentOid = addAppointment({.start = day(0, 9)});
    const LONG taskOid = addTask({.subject = u"Old"});
    typing(u"Edited");
    ASSERT_TRUE(session.openAppointment(appointmentOid));
    ASSERT_TRUE(session.openTask(taskOid));
    EXPECT_EQ(dayTexts(day(0)), Texts{u"9:00A-10:00A Edited"});
    settings.TaskOptions = 0;
    EXPECT_EQ(taskSubjects(wholeDay(0)), Texts{u"Edited"});
    EXPECT_FALSE(session.openAppointment(0x7FFF0001));
    EXPECT_FALSE(session.openTask(0x7FFF0001));
}

TEST_F(EditorOperationsTest, NewTasksAndContactsAreSavedAfterTheirEditor) {
    ASSERT_TRUE(session.newTask());
    ASSERT_TRUE(session.newContact());
    settings.TaskOptions = 0;
    EXPECT_EQ(taskSubjects(wholeDay(0)), Texts{u"Lunch"});
}

} // namespace
