#include "agenda_test_fixture.h"

#include <atomic>
#include <cstdio>
#include <thread>

#include <commctrl.h>
#include <winlib/message_map.h>
#include <winlib/module.h>
#include <winlib/window.h>

#include "core/dates.h"
#include "host/automation.h"
#include "objstore/store.h"
#include "objstore/store_location.h"
#include "objstore/window_poster.h"
#include "pim/bstr.h"
#include "pim/database_watcher.h"
#include "poom/editor_hook.h"
#include "poom/server.h"
#include "ui_driver.h"
#include "user/resource_module.h"
#include "views/item_menu.h"

namespace {

void setLocale(const char16_t* name, const std::u16string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"System\\Locale", 0, nullptr, 0, 0, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
}

// Stands in for the main frame: reflects its children's notifications, paints the separator and,
// as the frame does, reloads the view when the store reports a change of either database.
class AgendaTestFrame : public winlib::WindowImpl<AgendaTestFrame> {
public:
    static winlib::WindowClass& windowClass() {
        static winlib::WindowClass c{
            {.name = u"AGENDATESTFRAME", .background = winlib::systemColour(COLOR_WINDOW)}};
        return c;
    }
    bool processMessage(winlib::Message& m) override {
        if (m.message == WM_PAINT && view != nullptr) {
            PAINTSTRUCT paint{};
            HDC dc = BeginPaint(window(), &paint);
            view->paintSeparator(dc);
            EndPaint(window(), &paint);
            m.result = 0;
            return true;
        }
        if (m.message == WM_DBNOTIFICATION) {
            auto* change = reinterpret_cast<CENOTIFICATION*>(m.lParam);
            if (view != nullptr && appointments && appointments->matches(change->oidParent))
                view->reload(RefreshAppointments, change);
            if (view != nullptr && tasks && tasks->matches(change->oidParent))
                view->reload(RefreshTasks, change);
            ++changesSeen;
            CeFreeNotification(nullptr, change);
            m.result = 0;
            return true;
        }
        static constexpr winlib::MessageMap map{winlib::reflectNotifications()};
        return map.dispatch(*this, m);
    }
    void watch() {
        CENOTIFYREQUEST request{};
        request.dwSize = sizeof request;
        request.hwnd = window();
        request.dwFlags = CEDB_EXNOTIFICATION;
        appointments = std::make_unique<DatabaseWatcher>(WatchedDatabase::Appointments);
        tasks = std::make_unique<DatabaseWatcher>(WatchedDatabase::Tasks);
        appointments->open(0, &request);
        tasks->open(0, &request);
    }
    CalendarView* view = nullptr;
    std::unique_ptr<DatabaseWatcher> appointments;
    std::unique_ptr<DatabaseWatcher> tasks;
    int changesSeen = 0;
};

AgendaTestFrame& testFrame() {
    static AgendaTestFrame f;
    return f;
}

std::vector<AgendaEdit> edits;

// Records what the store's editor was asked to show and closes at once.
HRESULT recordingEditor(poom::ItemKind, IUnknown* item, HWND) {
    AgendaEdit edited;
    if (ComPtr<IAppointment> a = queryInterface<IAppointment>(item, IID_IAppointment)) {
        edited.appointment = true;
        a->get_Oid(&edited.oid);
        DATE start = 0;
        a->get_Start(&start);
        fromOleDate(edited.start, start);
    } else if (ComPtr<ITask> t = queryInterface<ITask>(item, IID_ITask)) {
        t->get_Oid(&edited.oid);
    }
    edits.push_back(edited);
    return S_OK;
}

} // namespace

AgendaViewTest::AgendaViewTest() : device(support::makeTime(2004, 3, 3, 10, 0)) {}

void AgendaViewTest::SetUp() {
    ASSERT_TRUE(device.isOpen());
    setLocale(u"User", u"en_US");
    setLocale(u"System", u"en_US");
    poom::registerServer();
    if (!objstore::Store::isAttached() && objstore::defaultStorePath().empty()) {
        std::string error;
        ASSERT_TRUE(objstore::Store::attach(device.path() / "agenda-test-store.db", error)) << error;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ASSERT_TRUE(SUCCEEDED(
        CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp, app.putVoid())));
    ASSERT_TRUE(SUCCEEDED(app->Logon(0)));
    ASSERT_TRUE(session.open(nullptr));
    edits.clear();
    poom::setEditor(recordingEditor);

    ASSERT_TRUE(winlib::module().init(user::resources::executableInstance()));
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_DATE_CLASSES};
    InitCommonControlsEx(&controls);
    // The frame's client area is the work area less the menu bar: 240 x 268 from y 26.
    frame = testFrame().create(nullptr, RECT{0, 26, 240, 294}, u"Daywarden", WS_VISIBLE);
    ASSERT_NE(frame, nullptr);
    // The store posts its change notifications through the window system, as on the device.
    objstore::setWindowPoster(PostMessageW);
    testFrame().watch();
    ASSERT_TRUE(testFrame().appointments->isOpen() && testFrame().tasks->isOpen());
    LOGFONTW font{};
    font.lfHeight = -11;
    font.lfWeight = FW_BOLD;
    lstrcpyW(font.lfFaceName, u"Tahoma");
    frameFont = CreateFontIndirectW(&font);
}

void AgendaViewTest::TearDown() {
    testFrame().view = nullptr;
    view.reset();
    testFrame().appointments.reset();
    testFrame().tasks.reset();
    objstore::setWindowPoster(nullptr);
    if (testFrame().window() != nullptr)
        testFrame().destroy();
    settle();
    if (frameFont != nullptr)
        DeleteObject(frameFont);
    winlib::module().term();
    poom::setEditor(nullptr);
    if (app)
        app->Logoff();
    app.reset();
    CoUninitialize();
    objstore::Store::detach();
}

SYSTEMTIME AgendaViewTest::day(int offset, WORD hour, WORD minute) {
    SYSTEMTIME date = support::makeTime(2004, 3, 3, hour, minute);
    addDays(date, offset);
    return date;
}

LONG AgendaViewTest::addAppointment(const AgendaItem& spec) {
    ComPtr<IUnknown> item;
    EXPECT_TRUE(SUCCEEDED(app->CreateItem(olAppointmentItem, item.put())));
    ComPtr<IAppointment> created = queryInterface<IAppointment>(item.get(), IID_IAppointment);
    if (!created) {
        ADD_FAILURE() << "no appointment created";
        return 0;
    }
    Bstr subject(spec.subject);
    created->put_Subject(subject.get());
    if (spec.allDay) {
        SYSTEMTIME midnight = spec.start;
        clearTimeOfDay(midnight);
        created->put_AllDayEvent(VARIANT_TRUE);
        created->put_Start(toOleDate(midnight));
        addDays(midnight, 1);
        created->put_End(toOleDate(midnight));
    } else {
        created->put_Start(toOleDate(spec.start));
        created->put_Duration(spec.minutes);
    }
    created->put_ReminderSet(spec.reminder ? VARIANT_TRUE : VARIANT_FALSE);
    created->put_Sensitivity(spec.isPrivate ? olPrivate : olNormal);
    if (spec.note) {
        const BYTE ink[] = {1, 2, 3, 4};
        created->put_BodyInk(sizeof ink, ink);
    }
    EXPECT_TRUE(SUCCEEDED(created->Save()));
    LONG oid = 0;
    created->get_Oid(&oid);
    return oid;
}

void AgendaViewTest::makeDaily(LONG oid, LONG count) {
    ComPtr<IUnknown> item;
    ASSERT_TRUE(SUCCEEDED(app->GetItemFromOid(oid, item.put())));
    ComPtr<IAppointment> series = queryInterface<IAppointment>(item.get(), IID_IAppointment);
    ASSERT_TRUE(series);
    ComPtr<IRecurrencePattern> pattern;
    ASSERT_TRUE(SUCCEEDED(series->GetRecurrencePattern(pattern.put())));
    pattern->put_RecurrenceType(olRecursDaily);
    pattern->put_Interval(1);
    pattern->put_Occurrences(count);
    ASSERT_TRUE(SUCCEEDED(series->Save()));
}

LONG AgendaViewTest::addTask(const char16_t* subject, bool complete, std::optional<SYSTEMTIME> due) {
    ComPtr<IUnknown> item;
    EXPECT_TRUE(SUCCEEDED(app->CreateItem(olTaskItem, item.put())));
    ComPtr<ITask> created = queryInterface<ITask>(item.get(), IID_ITask);
    if (!created) {
        ADD_FAILURE() << "no task created";
        return 0;
    }
    Bstr text(subject);
    created->put_Subject(text.get());
    if (due)
        created->put_DueDate(toOleDate(*due));
    created->put_Complete(complete ? VARIANT_TRUE : VARIANT_FALSE);
    EXPECT_TRUE(SUCCEEDED(created->Save()));
    LONG oid = 0;
    created->get_Oid(&oid);
    return oid;
}

ComPtr<ITask> AgendaViewTest::task(LONG oid) {
    ComPtr<IUnknown> item;
    if (FAILED(app->GetItemFromOid(oid, item.put())))
        return {};
    return queryInterface<ITask>(item.get(), IID_ITask);
}

std::vector<std::u16string> AgendaViewTest::dayTexts(const SYSTEMTIME& date) {
    EntryList<AppointmentEntry> entries;
    session.queryDay(date, entries);
    std::vector<std::u16string> texts;
    for (std::size_t i = 0; i < entries.size(); ++i)
        texts.push_back(entries[i]->text);
    return texts;
}

void AgendaViewTest::showView(const SYSTEMTIME& date) {
    testFrame().view = nullptr;
    view = std::make_unique<AgendaView>(settings, session);
    view->setDate(date);
    view->create(frame, frameFont);
    testFrame().view = view.get();
    view->refresh(RefreshAll);
    settle();
}

void AgendaViewTest::act(const std::function<void()>& action) {
    views_test::driveWhilePumping(action);
}

void AgendaViewTest::settle() {
    act([] { host::automation::idle(); });
}

void AgendaViewTest::tap(POINT p) {
    act([p] { host::automation::tap(p.x, p.y); });
}

bool AgendaViewTest::tapIn(const std::string& screen, const std::string& kind, const std::string& label) {
    const std::size_t line = screen.find(kind + " " + label + " ");
    const std::size_t at = line == std::string::npos ? line : screen.find(" at ", line);
    int l = 0, t = 0, r = 0, b = 0;
    if (at == std::string::npos || std::sscanf(screen.c_str() + at, " at %d,%d,%d,%d", &l, &t, &r, &b) != 4)
        return false;
    host::automation::tap((l + r) / 2, (t + b) / 2);
    return true;
}

std::string AgendaViewTest::holdAndChoose(POINT p, UINT command, const char* subMenu) {
    std::string screen;
    act([&screen, p, command, subMenu] {
        host::automation::hold(p.x, p.y);
        screen = host::automation::dump(); // the menu is modal: read it while it is open
        int open = 1;
        if (subMenu != nullptr && tapIn(screen, "item", std::string("0 \"") + subMenu + "\" submenu")) {
            host::automation::idle();
            screen = host::automation::dump();
            ++open;
        }
        // Escape closes one menu level at a time.
        if (command == 0 || !tapIn(screen, "item", std::to_string(command)))
            for (int level = 0; level < open; ++level)
                host::automation::key("Escape");
        host::automation::idle();
    });
    return screen;
}

std::string AgendaViewTest::deleteAnswering(POINT p, UINT answer) {
    std::string box;
    act([&box, p, answer] {
        host::automation::hold(p.x, p.y);
        if (!tapIn(host::automation::dump(), "item", std::to_string(ID_ITEM_DELETE))) {
            host::automation::key("Escape");
            return;
        }
        host::automation::idle();
        box = host::automation::dump();
        if (!tapIn(box, "button", std::to_string(answer)))
            host::automation::key("Escape");
        host::automation::idle();
    });
    return box;
}

POINT AgendaViewTest::onScreen(HWND window, POINT p) {
    ClientToScreen(window, &p);
    return p;
}

POINT AgendaViewTest::rowCentre(HWND list, int row) {
    RECT r{};
    r.left = LVIR_BOUNDS;
    SendMessageW(list, LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    return onScreen(list, POINT{(r.left + r.right) / 2, (r.top + r.bottom) / 2});
}

RECT AgendaViewTest::windowRectInFrame(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    MapWindowPoints(nullptr, GetParent(window), reinterpret_cast<POINT*>(&r), 2);
    return r;
}

int AgendaViewTest::rowCount(HWND list) {
    return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

int AgendaViewTest::changesSeenByFrame() {
    return testFrame().changesSeen;
}

const std::vector<AgendaEdit>& AgendaViewTest::edited() {
    return edits;
}
