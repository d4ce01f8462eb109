// The frame turns the store's change notifications into reloads of its view: a burst of changes
// (an import commits many items at once) reloads once, not once per item.
#include <memory>
#include <string>

#include "app/main_frame.h"
#include "dialog_test_fixture.h"
#include "objstore/window_poster.h"
#include "poom/calendar_import.h"

namespace {

// A view without windows that counts what it was asked to reload.
class CountingView : public CalendarView {
public:
    explicit CountingView(int* appointments, int* tasks) : appointments_(appointments), tasks_(tasks) {}
    void paintSeparator(HDC) override {}
    int create(HWND, HFONT) override { return 1; }
    void refresh(RefreshKind) override {}
    int getDate(SYSTEMTIME* destination) override {
        if (destination == nullptr)
            return 0;
        GetLocalTime(destination);
        return 1;
    }
    void setDate(const SYSTEMTIME&) override {}
    void reload(RefreshKind kind, const CENOTIFICATION*) override {
        ++(kind == RefreshAppointments ? *appointments_ : *tasks_);
    }

private:
    int* appointments_;
    int* tasks_;
};

class FrameNotificationsTest : public DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        // PostMessageW queues a notification instead of calling the window, so the frame handles
        // it only when this thread takes messages from its queue.
        objstore::setWindowPoster(PostMessageW);
        // Both databases exist before the frame opens its watchers.
        ASSERT_EQ(poom::importText(calendar(1, 1), "seed.ics", poom::TimeZonePolicy()).appointments, 1);
        ProgramParts parts;
        parts.makeView = [this](int) -> std::unique_ptr<CalendarView> {
            return std::make_unique<CountingView>(&appointmentReloads, &taskReloads);
        };
        frame = std::make_unique<MainFrame>(frameSettings, frameSession, std::move(parts));
        ASSERT_NE(frame->create(u"Daywarden"), nullptr);
        settle();
        // Creating the frame may itself reload the view, so the counts start from zero only after
        // settling; what they show later comes from the test's own imports.
        appointmentReloads = taskReloads = 0;
    }
    void TearDown() override {
        if (frame && frame->window() != nullptr)
            DestroyWindow(frame->window());
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE))
            if (message.message != WM_QUIT)
                DispatchMessageW(&message);
        // Freed here and not by the member's destructor, which would run after the two counters
        // are gone although the view points to them.
        frame.reset();
        objstore::setWindowPoster(nullptr);
        DialogTest::TearDown();
    }

    // Numbering restarts with each call: the burst's e0 repeats the UID of the seed event, and the
    // import is still expected to report all 300 events.
    static std::string calendar(int events, int tasks) {
        std::string text = "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n";
        for (int i = 0; i < events; ++i)
            text += "BEGIN:VEVENT\r\nUID:e" + std::to_string(i) +
                    "\r\nDTSTART:20040303T090000\r\nDTEND:20040303T100000\r\nSUMMARY:Event\r\nEND:VEVENT\r\n";
        for (int i = 0; i < tasks; ++i)
            text += "BEGIN:VTODO\r\nUID:t" + std::to_string(i) + "\r\nSUMMARY:Task\r\nEND:VTODO\r\n";
        return text + "END:VCALENDAR\r\n";
    }

    // The order matters: members are initialised as declared, and frameSession is built from
    // frameSettings.
    AppSettings frameSettings;
    PimSession frameSession{frameSettings};
    std::unique_ptr<MainFrame> frame;
    int appointmentReloads = 0;
    int taskReloads = 0;
};

// The two kinds are counted apart, so 340 items in one import give 2 reloads, one for appointments
// and one for tasks.
TEST_F(FrameNotificationsTest, ABurstOfChangesReloadsTheViewOnce) {
    poom::ImportResult imported = poom::importText(calendar(300, 40), "burst.ics", poom::TimeZonePolicy());
    ASSERT_EQ(imported.appointments, 300) << imported.message;
    settle();
    EXPECT_EQ(appointmentReloads, 1);
    EXPECT_EQ(taskReloads, 1);

    // A later change is a burst of its own.
    ASSERT_EQ(poom::importText(calendar(0, 2), "later.ics", poom::TimeZonePolicy()).tasks, 2);
    settle();
    EXPECT_EQ(appointmentReloads, 1);
    EXPECT_EQ(taskReloads, 2);
}

} // namespace
