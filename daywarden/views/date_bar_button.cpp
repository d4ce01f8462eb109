#include "views/date_bar_button.h"

#include <string>

#include <winlib/gdi.h>
#include <winlib/module.h>

#include "core/fill_solid.h"

namespace {

constexpr int ButtonSize = 20;
constexpr int IconSize = 16;

} // namespace

HWND DateBarButton::create(HWND bar, int x, int y, WORD command, LPCWSTR label, COLORREF colour) {
    // The TTBUTTON class shows the text after "~~" as the button's tooltip.
    std::u16string text = u"~~";
    text += label != nullptr ? label : u"";
    // ButtonFace stands for the system colour, which is looked up once here and then kept in
    // colour_.
    colour_ = colour == ButtonFace ? GetSysColor(COLOR_BTNFACE) : colour;
    iconId_ = command;
    HWND button = CreateWindowExW(
        0, u"TTBUTTON", text.c_str(), WS_CHILD | WS_VISIBLE | BS_OWNERDRAW, x, y, ButtonSize, ButtonSize, bar,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(command)), winlib::module().instance(), nullptr);
    if (button == nullptr) {
        return nullptr;
    }
    // Without the subclass nothing here would draw the button, so it is destroyed and the caller
    // gets null, as for a failed creation.
    if (!subclass(button)) {
        DestroyWindow(button);
        return nullptr;
    }
    return button;
}

bool DateBarButton::processMessage(winlib::Message& message) {
    static constexpr winlib::MessageMap map{
        winlib::on(OCM_DRAWITEM, &DateBarButton::onDrawItem),
        winlib::on(OCM_MEASUREITEM, &DateBarButton::onMeasureItem),
        winlib::defaultReflection(),
    };
    return map.dispatch(*this, message);
}

LRESULT DateBarButton::onDrawItem(UINT, WPARAM, LPARAM lParam) {
    auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
    if ((item->itemState & ODS_SELECTED) != 0) {
        // Pressed: a one-pixel frame in the current pen around a window-coloured face.
        const winlib::SelectedObject face(item->hDC, GetSysColorBrush(COLOR_WINDOW));
        Rectangle(item->hDC, item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom);
    } else {
        fillSolid(item->hDC, item->rcItem, colour_);
    }
    auto icon = static_cast<HICON>(LoadImageW(winlib::module().resourceInstance(), MAKEINTRESOURCEW(iconId_),
                                              IMAGE_ICON, IconSize, IconSize, LR_DEFAULTCOLOR));
    if (icon != nullptr) {
        DrawIconEx(item->hDC, 2, 2, icon, IconSize, IconSize, 0, nullptr, DI_NORMAL);
        DestroyIcon(icon);
    }
    return 0;
}

LRESULT DateBarButton::onMeasureItem(UINT, WPARAM, LPARAM lParam) {
    auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
    RECT client{};
    GetClientRect(window(), &client);
    item->itemWidth = static_cast<UINT>(client.right - client.left);
    item->itemHeight = static_cast<UINT>(client.bottom - client.top);
    return 0;
}
