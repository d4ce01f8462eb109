/*
 * Draws a static control and keeps the image handle it may show. The constructor loads an icon or
 * bitmap named by the creation text, and STM_SETICON or STM_SETIMAGE can replace it later; both
 * store it in image_, which paintImage draws. Painting gets the background brush from the parent,
 * then branches on the style's type bits: rectangles and frames finish early, images go to
 * paintImage, and the rest is drawn as window text in the format textFormat builds.
 */
#include "controls/static_control.h"

#include <algorithm>

#include "controls/paint_tools.h"

namespace controls {

StaticControl::StaticControl(HWND window, const CREATESTRUCTW& create) : TextControl(window) {
    // In a template an icon or bitmap static names its resource in its text.
    const DWORD type = static_cast<DWORD>(create.style) & SS_TYPEMASK;
    if (create.lpszName != nullptr && (type == SS_ICON || type == SS_BITMAP)) {
        LPCWSTR name = create.lpszName;
        // The name may be an ordinal packed into the pointer, so IS_INTRESOURCE has to be tested
        // before name[0] is read. Otherwise a leading 0xFFFF means the ordinal follows: the pair
        // 0xFFFF, 101 becomes MAKEINTRESOURCEW(101).
        if (!IS_INTRESOURCE(name) && name[0] == 0xFFFF) {
            name = MAKEINTRESOURCEW(name[1]);
        }
        image_ = type == SS_ICON ? static_cast<HANDLE>(LoadIconW(create.hInstance, name))
                                 : static_cast<HANDLE>(LoadBitmapW(create.hInstance, name));
    }
}

void StaticControl::paint(HDC dc, const RECT&) {
    // Saved before the parent is asked, so the colours it sets on this DC are undone along with
    // the font and background mode chosen below.
    const winlib::SavedDC saved(dc);
    RECT client{};
    GetClientRect(window(), &client);
    const DWORD type = style() & SS_TYPEMASK;
    HBRUSH background = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(window()), WM_CTLCOLORSTATIC,
                                                              reinterpret_cast<WPARAM>(dc),
                                                              reinterpret_cast<LPARAM>(window())));
    // Without a brush from the parent both defaults apply; with one, the text colour stays as the
    // parent left it.
    if (background == nullptr) {
        background = GetSysColorBrush(COLOR_STATIC);
        SetTextColor(dc, GetSysColor(COLOR_STATICTEXT));
    }
    switch (type) {
    case SS_BLACKRECT:
    case SS_GRAYRECT:
    case SS_WHITERECT:
        fillSolid(dc, client,
                  GetSysColor(type == SS_BLACKRECT  ? COLOR_WINDOWFRAME
                              : type == SS_GRAYRECT ? COLOR_BTNSHADOW
                                                    : COLOR_WINDOW));
        return;
    case SS_BLACKFRAME:
    case SS_GRAYFRAME:
    case SS_WHITEFRAME:
        FillRect(dc, &client, background);
        frameSolid(dc, client,
                   GetSysColor(type == SS_BLACKFRAME  ? COLOR_WINDOWFRAME
                               : type == SS_GRAYFRAME ? COLOR_BTNSHADOW
                                                      : COLOR_WINDOW));
        return;
    default:
        break;
    }
    FillRect(dc, &client, background);
    if (type == SS_ICON || type == SS_BITMAP) {
        paintImage(dc, client, type);
        return;
    }
    WCHAR text[512] = {};
    const int length = GetWindowTextW(window(), text, 512);
    SelectObject(dc, fontOr(font()));
    SetBkMode(dc, TRANSPARENT);
    DrawTextW(dc, text, length, &client, textFormat(type));
}

void StaticControl::paintImage(HDC dc, const RECT& client, DWORD type) {
    if (type == SS_ICON) {
        if (image_ != nullptr) {
            // Zero width and height without DI_DEFAULTSIZE draw the icon at its own size.
            DrawIconEx(dc, 0, 0, static_cast<HICON>(image_), 0, 0, 0, nullptr, DI_NORMAL);
        }
        return;
    }
    BITMAP info{};
    // The stretch needs the bitmap's size, so nothing is drawn when GetObjectW fails. A bitmap 20
    // pixels high in a static 12 high is squeezed to 12, not cropped.
    if (image_ != nullptr && GetObjectW(image_, sizeof(info), &info) != 0) {
        const winlib::MemoryDC memory(dc);
        const winlib::SelectedObject selected(memory.get(), image_);
        // Stretched across the static's width at the bitmap's own height: a one-pixel separator
        // stays one pixel whatever height the dialog units round its static to.
        StretchBlt(dc, 0, 0, client.right, std::min<LONG>(client.bottom, info.bmHeight), memory.get(), 0, 0,
                   info.bmWidth, info.bmHeight, SRCCOPY);
    }
}

UINT StaticControl::textFormat(DWORD type) const {
    UINT format = DT_WORDBREAK | DT_EXPANDTABS;
    if (type == SS_CENTER) {
        format |= DT_CENTER;
    } else if (type == SS_RIGHT) {
        format |= DT_RIGHT;
    } else if (type == SS_LEFTNOWORDWRAP) {
        // Assigned rather than added, which also drops word breaking and tab expansion.
        format = DT_SINGLELINE;
    }
    if ((style() & SS_NOPREFIX) != 0) {
        format |= DT_NOPREFIX;
    }
    if ((style() & SS_CENTERIMAGE) != 0) {
        // DT_VCENTER works only with DT_SINGLELINE, so wrapping has to go while the horizontal
        // alignment stays.
        format = (format & ~static_cast<UINT>(DT_WORDBREAK)) | DT_SINGLELINE | DT_VCENTER;
    }
    return format;
}

bool StaticControl::processMessage(winlib::Message& m) {
    using S = StaticControl;
    static constexpr winlib::MessageMap map{
        winlib::chain<TextControl>(),
        winlib::on(WM_SETTEXT, &S::onDefaultThenRedraw),
        winlib::on(STM_SETICON, &S::onSetImage),
        winlib::on(STM_SETIMAGE, &S::onSetImage),
        winlib::on(STM_GETICON,
                   [](S& s, UINT, WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(s.image_); }),
        winlib::on(STM_GETIMAGE,
                   [](S& s, UINT, WPARAM, LPARAM) { return reinterpret_cast<LRESULT>(s.image_); }),
        winlib::on(WM_GETDLGCODE, [](S&, UINT, WPARAM, LPARAM) -> LRESULT { return DLGC_STATIC; }),
        winlib::on(WM_LBUTTONDOWN,
                   [](S& s, UINT, WPARAM, LPARAM) {
                       if ((s.style() & SS_NOTIFY) != 0) {
                           s.command(STN_CLICKED);
                       }
                   }),
    };
    return map.dispatch(*this, m);
}

LRESULT StaticControl::onSetImage(UINT message, WPARAM wParam, LPARAM lParam) {
    HANDLE old = image_;
    // STM_SETICON carries the handle in wParam, STM_SETIMAGE in lParam. The image type in the
    // latter's wParam is not looked at; the style alone decides how paintImage treats the handle.
    image_ = reinterpret_cast<HANDLE>(message == STM_SETICON ? wParam : static_cast<WPARAM>(lParam));
    redraw();
    return reinterpret_cast<LRESULT>(old);
}

void registerStatic() {
    registerControlClass<StaticControl>(u"STATIC", CS_HREDRAW | CS_VREDRAW);
}

} // namespace controls
