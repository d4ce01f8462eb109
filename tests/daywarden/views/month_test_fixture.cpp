#include "month_test_fixture.h"

#include <atomic>
#include <thread>

#include <commctrl.h>
#include <winlib/message_map.h>
#include <winlib/module.h>
#include <winlib/window.h>

#include "controls/control.h"
#include "core/dates.h"
#include "gdi/surface.h"
#include "host/automation.h"
#include "objstore/store.h"
#include "objstore/store_location.h"
#include "pim/bstr.h"
#include "pim/database_watcher.h"
#include "poom/editor_hook.h"
#include "poom/server.h"
#include "ui_driver.h"
#include "user/resource_module.h"

namespace {

std::vector<SYSTEMTIME> edited;
std::function<void()> storeChanged;
std::function<void(HDC)> framePainter;
std::function<void(const NMHDR&)> notificationSeen;

void setLocale(const char16_t* name, const std::u16string& value) {
    HKEY key = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_LOCAL_MACHINE, u"System\\Locale", 0, nullptr, 0, 0, nullptr, &key, nullptr),
        ERROR_SUCCESS);
    RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(char16_t)));
    RegCloseKey(key);
}

// Stands in for the main frame: it hands its children's notifications back to them, which is how
// the calendar hears of its own day choices and day-state requests.
class MonthTestFrame : public winlib::WindowImpl<MonthTestFrame> {
public:
    static winlib::WindowClass& windowClass() {
        static winlib::WindowClass c{
            {.name = u"MONTHTESTFRAME", .background = winlib::systemColour(COLOR_WINDOW)}};
        return c;
    }
    bool processMessage(winlib::Message& m) override {
        static constexpr winlib::MessageMap map{
            winlib::on(WM_DBNOTIFICATION, &MonthTestFrame::onChange),
            winlib::on(WM_PAINT, &MonthTestFrame::onPaint),
            winlib::on(WM_NOTIFY, &MonthTestFrame::onNotify),
            winlib::reflectNotifications(),
        };
        return map.dispatch(*this, m);
    }
    // Shows the test each notification before it is reflected.
    LRESULT onNotify(UINT, WPARAM, LPARAM lParam, bool& handled) {
        if (notificationSeen)
            notificationSeen(*reinterpret_cast<const NMHDR*>(lParam));
        handled = false;
        return 0;
    }
    // The main frame draws the view's separator on its own paint.
    LRESULT onPaint(UINT, WPARAM, LPARAM) {
        PAINTSTRUCT paint{};
        HDC dc = BeginPaint(window(), &paint);
        if (framePainter)
            framePainter(dc);
        EndPaint(window(), &paint);
        return 0;
    }
    LRESULT onChange(UINT, WPARAM, LPARAM lParam) {
        if (storeChanged)
            storeChanged();
        CeFreeNotification(nullptr, reinterpret_cast<CENOTIFICATION*>(lParam));
        return 0;
    }
};

MonthTestFrame& testFrame() {
    static MonthTestFrame f;
    return f;
}

HRESULT recordingEditor(poom::ItemKind, IUnknown* item, HWND) {
    ComPtr<IAppointment> appointment = queryInterface<IAppointment>(item, IID_IAppointment);
    if (appointment) {
        DATE start = 0;
        appointment->get_Start(&start);
        SYSTEMTIME s{};
        fromOleDate(s, start);
        edited.push_back(s);
    }
    return S_OK;
}

} // namespace

std::string isoDay(const SYSTEMTIME& d) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.wYear, d.wMonth, d.wDay);
    return text;
}

std::vector<SYSTEMTIME>& MonthViewTest::editedStarts() {
    return edited;
}

MonthViewTest::MonthViewTest() : device(support::makeTime(2003, 1, 31, 10, 0)) {}

void MonthViewTest::SetUp() {
    ASSERT_TRUE(device.isOpen());
    setLocale(u"User", u"en_US");
    setLocale(u"System", u"en_US");
    poom::registerServer();
    if (!objstore::Store::isAttached() && objstore::defaultStorePath().empty()) {
        std::string error;
        ASSERT_TRUE(objstore::Store::attach(device.path() / "month-test-store.db", error)) << error;
    }
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    ASSERT_TRUE(SUCCEEDED(
        CoCreateInstance(CLSID_Application, nullptr, CLSCTX_INPROC_SERVER, IID_IPOutlookApp, app.putVoid())));
    ASSERT_TRUE(SUCCEEDED(app->Logon(0)));
    ASSERT_TRUE(session.open(nullptr));
    edited.clear();
    poom::setEditor(recordingEditor);

    ASSERT_TRUE(winlib::module().init(user::resources::executableInstance()));
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_DATE_CLASSES | ICC_LISTVIEW_CLASSES};
    InitCommonControlsEx(&controls);
    frame = testFrame().create(nullptr, RECT{0, 26, 240, 294}, u"Daywarden", WS_VISIBLE);
    ASSERT_NE(frame, nullptr);
    LOGFONTW font{};
    font.lfHeight = -11;
    font.lfWeight = FW_BOLD;
    const std::u16string face = u"Tahoma";
    face.copy(font.lfFaceName, face.size());
    frameFont = CreateFontIndirectW(&font);
}

void MonthViewTest::TearDown() {
    view.reset();
    storeChanged = nullptr;
    framePainter = nullptr;
    notificationSeen = nullptr;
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

LONG MonthViewTest::addAppointment(const MonthItem& item) {
    ComPtr<IUnknown> created;
    EXPECT_TRUE(SUCCEEDED(app->CreateItem(olAppointmentItem, created.put())));
    ComPtr<IAppointment> appointment = queryInterface<IAppointment>(created.get(), IID_IAppointment);
    if (!appointment) {
        ADD_FAILURE() << "no appointment created";
        return 0;
    }
    Bstr subject(item.subject);
    appointment->put_Subject(subject.get());
    if (item.categories != nullptr) {
        Bstr categories(item.categories);
        appointment->put_Categories(categories.get());
    }
    if (item.allDay) {
        SYSTEMTIME midnight = item.start;
        clearTimeOfDay(midnight);
        appointment->put_AllDayEvent(VARIANT_TRUE);
        appointment->put_Start(toOleDate(midnight));
        addDays(midnight, 1);
        appointment->put_End(toOleDate(midnight));
    } else {
        appointment->put_Start(toOleDate(item.start));
        appointment->put_Duration(item.minutes);
    }
    EXPECT_TRUE(SUCCEEDED(appointment->Save()));
    LONG oid = 0;
    appointment->get_Oid(&oid);
    return oid;
}

void MonthViewTest::makeDaily(LONG oid, LONG count) {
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

void MonthViewTest::showView(const SYSTEMTIME& date) {
    view.reset();
    view = std::make_unique<MonthView>(settings, session);
    view->setDate(date);
    view->create(frame, frameFont);
    view->refresh(RefreshAll);
    framePainter = [this](HDC dc) { view->paintSeparator(dc); };
    InvalidateRect(frame, nullptr, TRUE);
    waitForBoldDays();
}

void MonthViewTest::act(const std::function<void()>& action) {
    views_test::driveWhilePumping(action);
}

void MonthViewTest::settle() {
    act([] { host::automation::idle(); });
}

void MonthViewTest::waitForBoldDays() {
    // The request is posted first; the worker's delivery is answered inside the wait.
    settle();
    if (view && view->calendar().worker().hasThread())
        WaitForSingleObject(view->calendar().worker().thread(), 10000);
    settle();
}

void MonthViewTest::tap(POINT p) {
    act([p] { host::automation::tap(p.x, p.y); });
}

std::string MonthViewTest::holdAndChoose(POINT p, UINT command) {
    std::string screen;
    act([&screen, p, command] {
        host::automation::hold(p.x, p.y);
        screen = host::automation::dump(); // the menu is modal: read it while it is open
        const std::string wanted = "item " + std::to_string(command) + " ";
        const std::size_t line = command == 0 ? std::string::npos : screen.find(wanted);
        const std::size_t at = line == std::string::npos ? line : screen.find(" at ", line);
        int l = 0, t = 0, r = 0, b = 0;
        if (at != std::string::npos &&
            std::sscanf(screen.c_str() + at, " at %d,%d,%d,%d", &l, &t, &r, &b) == 4)
            host::automation::tap((l + r) / 2, (t + b) / 2);
        else
            host::automation::key("Escape");
        host::automation::idle();
    });
    return screen;
}

void MonthViewTest::onStoreChange(std::function<void()> handler) {
    storeChanged = std::move(handler);
}

void MonthViewTest::onNotification(std::function<void(const NMHDR&)> handler) {
    notificationSeen = std::move(handler);
}

std::string MonthViewTest::calendarState() {
    const std::u16string line = controls::describeControl(view->calendar().window());
    return std::string(line.begin(), line.end());
}

std::string MonthViewTest::boldDays() {
    const std::string state = calendarState();
    const std::size_t at = state.find("bold ");
    if (at == std::string::npos)
        return state;
    std::string days = state.substr(at + 5);
    while (!days.empty() && (days.back() == '\n' || days.back() == ' '))
        days.pop_back();
    return days;
}

SYSTEMTIME MonthViewTest::calendarSelection() {
    SYSTEMTIME selected{};
    view->calendar().send(MCM_GETCURSEL, 0, reinterpret_cast<LPARAM>(&selected));
    return selected;
}

POINT MonthViewTest::dayPoint(const SYSTEMTIME& day) {
    HWND calendar = view->calendar().window();
    RECT client{};
    GetClientRect(calendar, &client);
    // The visible grid lies below the date bar that covers the calendar's title row.
    for (int y = MonthDateBar::Height + 1; y < client.bottom; y += 2) {
        for (int x = 1; x < client.right; x += 2) {
            MCHITTESTINFO hit{};
            hit.cbSize = sizeof hit;
            hit.pt = POINT{x, y};
            const auto part =
                static_cast<UINT>(view->calendar().send(MCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)));
            if ((part == MCHT_CALENDARDATE || part == MCHT_CALENDARDATEPREV ||
                 part == MCHT_CALENDARDATENEXT) &&
                hit.st.wYear == day.wYear && hit.st.wMonth == day.wMonth && hit.st.wDay == day.wDay) {
                POINT p{x + 3, y + 3};
                ClientToScreen(calendar, &p);
                return p;
            }
        }
    }
    ADD_FAILURE() << isoDay(day) << " is not in the calendar's grid";
    return POINT{};
}

POINT MonthViewTest::rowPoint(int row, int x) {
    RECT r{};
    r.left = LVIR_BOUNDS;
    view->dayList().send(LVM_GETITEMRECT, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&r));
    POINT p{x < 0 ? (r.left + r.right) / 2 : x, (r.top + r.bottom) / 2};
    ClientToScreen(view->dayList().window(), &p);
    return p;
}

COLORREF MonthViewTest::pixel(POINT p) {
    return gdi::toColorref(gdi::screen().pixel(p.x, p.y));
}

std::vector<std::u16string> MonthViewTest::rowTexts() {
    std::vector<std::u16string> texts;
    for (int i = 0; i < view->dayList().rowCount(); ++i)
        texts.push_back(view->dayList().entry(i)->text);
    return texts;
}
