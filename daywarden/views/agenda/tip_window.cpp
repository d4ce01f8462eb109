#include "views/agenda/tip_window.h"

#include "core/dates.h"
#include "core/fonts.h"
#include "pim/task_entry.h"
#include "views/item_menu_strings.h"
#include "winlib/gdi.h"

namespace {

constexpr UINT TipFormat = DT_NOPREFIX;
constexpr int Margin = 4;

std::u16string tipDate(DATE date) {
    // NoDate is a marker, not a day, so it is caught before the conversion and gives the loaded
    // text instead.
    if (date == NoDate)
        return loadViewString(IDS_NO_DATE);
    SYSTEMTIME time{};
    fromOleDate(time, date);
    WCHAR text[32] = {};
    GetDateFormatW(LOCALE_SYSTEM_DEFAULT, DATE_SHORTDATE, &time, nullptr, text, 32);
    return text;
}

} // namespace

std::u16string taskDatesText(DATE startDate, DATE dueDate) {
    WCHAR text[256] = {};
    // The strings from loadViewString and tipDate are temporaries that last until this statement
    // ends, just long enough for their c_str pointers.
    wsprintfW(text, loadViewString(IDS_TASK_DATES).c_str(), tipDate(startDate).c_str(),
              tipDate(dueDate).c_str());
    return text;
}

winlib::WindowClass& TipWindow::windowClass() {
    static winlib::WindowClass c{{.name = u"DWTIPWIN", .style = CS_HREDRAW | CS_VREDRAW}};
    return c;
}

TipWindow::~TipWindow() {
    if (window() != nullptr)
        DestroyWindow(window());
}

bool TipWindow::processMessage(winlib::Message& message) {
    static constexpr winlib::MessageMap map{
        winlib::on(WM_CREATE, &TipWindow::onCreate),
        winlib::on(WM_ERASEBKGND, &TipWindow::onEraseBackground),
        winlib::on(WM_PAINT, &TipWindow::onPaint),
        winlib::on(WM_KILLFOCUS, &TipWindow::onHide),
        winlib::on(WM_LBUTTONDOWN, &TipWindow::onHide),
    };
    return map.dispatch(*this, message);
}

LRESULT TipWindow::onCreate(UINT, WPARAM, LPARAM) {
    tipFont_ = createTahoma(8);
    return 0;
}

LRESULT TipWindow::onEraseBackground(UINT, WPARAM wParam, LPARAM) {
    RECT client{};
    GetClientRect(window(), &client);
    FillRect(reinterpret_cast<HDC>(wParam), &client, GetSysColorBrush(COLOR_INFOBK));
    return 1;
}

LRESULT TipWindow::onPaint(UINT, WPARAM, LPARAM) {
    const winlib::PaintDC paint(window());
    const HDC dc = paint.get();
    const winlib::SavedDC saved(dc);
    SelectObject(dc, tipFont_.get());
    SetTextColor(dc, GetSysColor(COLOR_INFOTEXT));
    SetBkColor(dc, GetSysColor(COLOR_INFOBK));
    SelectObject(dc, GetSysColorBrush(COLOR_INFOBK));
    RECT client{};
    GetClientRect(window(), &client);
    Rectangle(dc, client.left, client.top, client.right, client.bottom);
    InflateRect(&client, -Margin, -Margin);
    drawContent(dc, client);
    return 0;
}

void TipWindow::drawContent(HDC dc, RECT& rect) {
    WCHAR text[256] = {};
    const int length = GetWindowTextW(window(), text, 256);
    DrawTextW(dc, text, length, &rect, TipFormat);
}

LRESULT TipWindow::onHide(UINT, WPARAM, LPARAM) {
    ShowWindow(window(), SW_HIDE);
    return 0;
}

void TipWindow::showAt(const std::u16string& text, POINT anchor) {
    SetWindowTextW(window(), text.c_str());
    RECT size{};
    GetClientRect(window(), &size);
    {
        const winlib::ClientDC dc(window());
        const winlib::SelectedObject selected(dc.get(), tipFont_.get());
        DrawTextW(dc.get(), text.c_str(), static_cast<int>(text.size()), &size, TipFormat | DT_CALCRECT);
    }
    InflateRect(&size, Margin, Margin);
    const int width = size.right - size.left;
    const int height = size.bottom - size.top;
    SetWindowPos(window(), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
    SetWindowPos(window(), nullptr, anchor.x, anchor.y - height, 0, 0,
                 SWP_NOSIZE | SWP_NOZORDER | SWP_SHOWWINDOW);
    SetFocus(window());
}
