#include "week_test_fixture.h"

#include <atomic>
#include <thread>

#include <commctrl.h>
#include <winlib/message_map.h>
#include <winlib/module.h>
#include <winlib/window.h>

#include "core/dates.h"
#include "gdi/surface.h"
#include "host/automation.h"
#include "objstore/store.h"
#include "objstore/store_location.h"
#include "pim/bstr.h"
#include "poom/editor_hook.h"
#include "poom/server.h"
#include "ui_driver.h"
#include "user/input.h"
#include "user/resource_module.h"

namespace {

std::vector<EditedItem> editedItems;

void setLocale(const char16_t* name, const std::u16string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"System\\Locale", 0, nullptr, 0, 0, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
}

// The frame stands in for the program's main frame: it hands its children's notifications back
// to them, which is how the drop-down calendar hears of a chosen day.
class TestFrame : public winlib::WindowImpl<TestFrame> {
public:
    static winlib::WindowClass& windowClass() {
        static winlib::WindowClass c{
            {.name = u"WEEKTESTFRAME", .background = winlib::systemColour(COLOR_WINDOW)}};
        return c;
    }
    bool processMessage(winlib::Message& m) override {
        static constexpr winlib::MessageMap map{winlib::reflectNotifications()};
        return map.dispatch(*this, m);
    }
};

TestFrame& testFrame() {
    static TestFrame f;
    return f;
}

HRESULT recordingEditor(poom::ItemKind, IUnknown* item, HWND) {
    ComPtr<IAppointment> appointment = queryInterface<IAppointment>(item, IID_IAppointment);
    if (appointment) {
        EditedItem e{};
        appointment->get_Oid(&e.oid);
        DATE start = 0;
        appointment->get_Start(&start);
        fromOleDate(e.start, start);
        editedItems.push_back(e);
    }
    return S_OK;
}

} // namespace

std::vector<EditedItem>& WeekViewTest::edited() {
    return editedItems;
}

WeekViewTest::WeekViewTest() : device(support::makeTime(2004, 3, 3, 10, 0)) {}

void WeekViewTest::SetUp() {
    ASSERT_TRUE(device.isOpen());
    setLocale(u"User", u"en_US");
    setLocale(u"System", u"en_US");
    poom::registerServer();
    if (!objstore::Store::isAttached() && objstore::defaultStorePath().empty()) {
        std::string error;
        ASSERT_TRUE(objstore::Store::attach(device.path() / "week-test-store.db", error)) << error;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ASSERT_TRUE(SUCCEEDED(
        CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp, app.putVoid())));
    ASSERT_TRUE(SUCCEEDED(app->Logon(0)));
    ASSERT_TRUE(session.open(nullptr));
    edited().clear();
    poom::setEditor(recordingEditor);

    ASSERT_TRUE(winlib::module().init(user::resources::executableInstance()));
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_DATE_CLASSES};
    InitCommonControlsEx(&controls);
    frame = testFrame().create(nullptr, RECT{0, 26, 240, 294}, u"Daywarden", WS_VISIBLE);
    ASSERT_NE(frame, nullptr);
    LOGFONTW font{};
    font.lfHeight = -11;
    font.lfWeight = FW_BOLD;
    std::u16string face = u"Tahoma";
    std::copy(face.begin(), face.end(), font.lfFaceName);
    frameFont = CreateFontIndirectW(&font);
}

void WeekViewTest::TearDown() {
    closeView();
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

SYSTEMTIME WeekViewTest::day(int offset, WORD hour, WORD minute) {
    SYSTEMTIME date = support::makeTime(2004, 2, 29, hour, minute);
    addDays(date, offset);
    return date;
}

LONG WeekViewTest::addAppointment(const char16_t* subject, const SYSTEMTIME& start, LONG minutes,
                                  bool allDay) {
    ComPtr<IUnknown> item;
    EXPECT_TRUE(SUCCEEDED(app->CreateItem(olAppointmentItem, item.put())));
    ComPtr<IAppointment> created = queryInterface<IAppointment>(item.get(), IID_IAppointment);
    if (!created) {
        ADD_FAILURE() << "no appointment created";
        return 0;
    }
    Bstr text(subject);
    created->put_Subject(text.get());
    if (allDay) {
        SYSTEMTIME midnight = start;
        clearTimeOfDay(midnight);
        created->put_AllDayEvent(VARIANT_TRUE);
        created->put_Start(toOleDate(midnight));
        addDays(midnight, 1);
        created->put_End(toOleDate(midnight));
    } else {
        created->put_Start(toOleDate(start));
        created->put_Duration(minutes);
    }
    EXPECT_TRUE(SUCCEEDED(created->Save()));
    LONG oid = 0;
    created->get_Oid(&oid);
    return oid;
}

void WeekViewTest::makeDaily(LONG oid, LONG count) {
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

bool WeekViewTest::exists(LONG oid) {
    ComPtr<IUnknown> item;
    return SUCCEEDED(app->GetItemFromOid(oid, item.put()));
}

std::vector<SYSTEMTIME> WeekViewTest::appointmentsOn(const SYSTEMTIME& date) {
    EntryList<AppointmentEntry> entries;
    session.queryDay(date, entries);
    std::vector<SYSTEMTIME> starts;
    for (std::size_t i = 0; i < entries.size(); ++i)
        starts.push_back(entries[i]->start);
    return starts;
}

void WeekViewTest::showView(const SYSTEMTIME& date) {
    closeView();
    view = std::make_unique<WeekView>(settings, session);
    view->setDate(date);
    view->create(frame, frameFont);
    view->refresh(RefreshAll);
    settle();
}

void WeekViewTest::closeView() {
    view.reset();
}

void WeekViewTest::act(const std::function<void()>& action) {
    views_test::driveWhilePumping(action);
}

void WeekViewTest::settle() {
    act([] { host::automation::idle(); });
}

void WeekViewTest::tap(POINT p) {
    // Down and up queued together, as a quick tap of the stylus: the scripted tap waits for the
    // program to be idle in between, which a window that asks for the tap-and-hold gesture never
    // is while the stylus is down, so it would become a hold.
    act([p] {
        host::automation::idle();
        user::input::stylusDown(p);
        user::input::stylusUp(p);
        host::automation::idle();
    });
}

void WeekViewTest::hold(POINT p) {
    act([p] { host::automation::hold(p.x, p.y); });
}

void WeekViewTest::key(const char* name) {
    act([name] { host::automation::key(name); });
}

POINT WeekViewTest::onScreen(POINT p) {
    ClientToScreen(view->grid().window(), &p);
    return p;
}

POINT WeekViewTest::lineCentre(int row, int line) {
    const RECT& lines = view->grid().row(row).linesRect;
    const int height = (lines.bottom - lines.top) / 3;
    return onScreen(POINT{(lines.left + lines.right) / 2, lines.top + line * height + height / 2});
}

POINT WeekViewTest::arrowPoint(int row, int line) {
    const RECT& lines = view->grid().row(row).linesRect;
    const int height = (lines.bottom - lines.top) / 3;
    return onScreen(POINT{lines.right - 4, lines.top + line * height + height / 2});
}

COLORREF WeekViewTest::pixel(POINT p) {
    return gdi::toColorref(gdi::screen().pixel(p.x, p.y));
}
