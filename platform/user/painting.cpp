/*
 * Tracks which parts of windows need redrawing and hands out screen contexts clipped to what shows
 * of a window. Invalidation stores a client area and flags on the window and wakes its queue;
 * windowNeedingPaint later finds that state, BeginPaint takes and clears it and opens a clipped
 * context, and EndPaint gives the context back. Contexts on windows other than the desktop stay
 * listed, so that windowStackChanged can clip them again when the stacking changes. The tree lock
 * guards this state, and messages are sent only after the locked block ends, because a handler may
 * run on another thread that needs the lock.
 */
#include "user/painting.h"

#include "crt/utf.h"
#include "gdi/screen_drawn.h"
#include "gdi/surface.h"
#include "gdi/surface_dc.h"
#include "winbase.h"
#include "wingdi.h"
#include "winlib/gdi.h"

namespace user {
namespace {

constexpr RECT kScreen{0, 0, gdi::kScreenWidth, gdi::kScreenHeight};
constexpr RECT kNavBar{0, 0, gdi::kScreenWidth, kNavBarHeight};

gdi::Region toClient(const Window& w, gdi::Region screenArea) {
    POINT o = clientOriginOnScreen(w);
    // With the client origin at (10, 50), the screen rectangle 30,60,40,70 becomes 20,10,30,20.
    // The region is a by-value copy, so the caller's stays in screen coordinates.
    screenArea.offset(-o.x, -o.y);
    return screenArea;
}

RECT clientBounds(const Window& w) {
    RECT c = w.clientRectLocal();
    return RECT{0, 0, c.right - c.left, c.bottom - c.top};
}

// The children that a default invalidation reaches: those of a window without WS_CLIPCHILDREN.
void invalidateDefault(Window& w, const gdi::Region& area, bool erase) {
    invalidate(w, area, erase, false);
    // A parent with this style cannot draw over its children, so their pixels survive its repaint.
    // Without it the parent paints across them, and they must be painted again as well.
    if (w.style & WS_CLIPCHILDREN) {
        return;
    }
    for (auto& child : w.children) {
        if (!(child->style & WS_VISIBLE)) {
            continue;
        }
        gdi::Region childArea = area;
        POINT parentOrigin = clientOriginOnScreen(w);
        POINT childOrigin = clientOriginOnScreen(*child);
        // Moves the area from the parent's client coordinates to the child's. With client origins
        // (0, 26) and (20, 46) the offset is (-20, -20), so 30,30,50,50 becomes 10,10,30,30.
        childArea.offset(parentOrigin.x - childOrigin.x, parentOrigin.y - childOrigin.y);
        childArea.intersect(clientBounds(*child));
        if (!childArea.isEmpty()) {
            invalidateDefault(*child, childArea, erase);
        }
    }
}

} // namespace

gdi::Region visibleRegion(const Window& window, bool clipChildren) {
    if (!reallyVisible(window)) {
        return {};
    }
    // The flag decides more than the children: true starts from the client rectangle and honours
    // WS_CLIPCHILDREN, false starts from the whole window rectangle and leaves the children in.
    // drawableArea has to allow for the second case.
    gdi::Region region(clipChildren ? clientRectOnScreen(window) : windowRectOnScreen(window));
    for (const Window* cur = &window; cur->parent != nullptr; cur = cur->parent) {
        const Window* parent = cur->parent;
        // The desktop needs no clip of its own here, since the screen rectangle is applied after
        // the loop.
        if (parent != &desktop()) {
            region.intersect(clientRectOnScreen(*parent));
        }
        // Children are kept front to back, so only the siblings before this one can cover it. A
        // window at 0,26,200,126 behind a sibling at 150,26,250,126 keeps 0,26,150,126.
        for (const auto& sibling : parent->children) {
            if (sibling.get() == cur) {
                break;
            }
            if (sibling->style & WS_VISIBLE) {
                region.subtract(windowRectOnScreen(*sibling));
            }
        }
    }
    region.intersect(kScreen);
    region.subtract(kNavBar);
    if (clipChildren && (window.style & WS_CLIPCHILDREN)) {
        for (const auto& child : window.children) {
            if (child->style & WS_VISIBLE) {
                region.subtract(windowRectOnScreen(*child));
            }
        }
    }
    return region;
}

void invalidate(Window& window, const gdi::Region& clientArea, bool erase, bool children) {
    if (!reallyVisible(window)) {
        return;
    }
    // Only this clipped copy goes into the window's own update region. The children below are
    // given the unclipped area, and each clips it to its own client rectangle.
    gdi::Region area = clientArea;
    area.intersect(clientBounds(window));
    if (!area.isEmpty()) {
        window.update.unite(area);
        // Once asked for, an erase stays pending: a later invalidation without erase does not
        // withdraw it.
        window.erase = window.erase || erase;
        // No WM_PAINT is posted. The queue is only woken, and the paint is found from the window's
        // state by windowNeedingPaint.
        if (window.queue) {
            window.queue->wake();
        }
    }
    if (!children) {
        return;
    }
    for (auto& child : window.children) {
        gdi::Region childArea = clientArea;
        POINT parentOrigin = clientOriginOnScreen(window);
        POINT childOrigin = clientOriginOnScreen(*child);
        childArea.offset(parentOrigin.x - childOrigin.x, parentOrigin.y - childOrigin.y);
        invalidate(*child, childArea, erase, true);
    }
}

void invalidateWhole(Window& window) {
    invalidate(window, gdi::Region(clientBounds(window)), true, true);
    // Set on this window alone, yet the children's frames are drawn too, because BeginPaint also
    // treats a pending erase as a reason to send WM_NCPAINT. On a hidden window the flag simply
    // waits until the window is visible.
    window.internalPaint = true;
}

void exposeScreenArea(const gdi::Region& area) {
    // RedrawWindow calls in here with the lock already held, so the tree lock has to be one that a
    // thread may take twice.
    std::lock_guard lock(treeLock());
    gdi::Region left = area;
    left.intersect(kScreen);
    // Front to back: each window takes what of the area it shows.
    std::vector<Window*> order;
    auto collect = [&](auto&& self, Window& parent) -> void {
        for (auto& child : parent.children) {
            self(self, *child);
            order.push_back(child.get());
        }
    };
    // Children are in front of their parent, so a window comes after its descendants.
    collect(collect, desktop());
    for (Window* w : order) {
        // False asks for the whole window, because an exposed area may touch only the frame.
        gdi::Region shown = visibleRegion(*w, false);
        shown.intersect(left);
        if (shown.isEmpty()) {
            continue;
        }
        gdi::Region client = toClient(*w, shown);
        invalidate(*w, client, true, false);
        RECT c = clientRectOnScreen(*w);
        // The update region holds client parts only, so an area lying wholly in the frame would
        // leave it empty and lead to no paint without the flag below.
        gdi::Region frame = shown;
        frame.subtract(c);
        if (!frame.isEmpty()) {
            w->internalPaint = true; // the frame is drawn at the next paint
        }
    }
    // What no window covers shows the desktop.
    gdi::Region bare = left;
    bare.subtract(kNavBar);
    for (auto& top : desktop().children) {
        if (top->style & WS_VISIBLE) {
            bare.subtract(windowRectOnScreen(*top));
        }
    }
    std::uint32_t colour = gdi::toPixel(GetSysColor(COLOR_BACKGROUND));
    for (const RECT& r : bare.rectangles()) {
        gdi::fillScreen(r, colour);
    }
}

HWND windowNeedingPaint(const MessageQueue& queue, HWND filter) {
    std::lock_guard lock(treeLock());
    HWND found = nullptr;
    auto visit = [&](auto&& self, Window& parent) -> bool {
        for (auto& child : parent.children) {
            // The filter matches one handle exactly and not its descendants, though the search
            // still walks through all of them. A hidden window keeps its pending state but is not
            // reported.
            if (child->queue.get() == &queue && (filter == nullptr || child->handle == filter) &&
                (!child->update.isEmpty() || child->internalPaint) && reallyVisible(*child)) {
                found = child->handle;
                return true;
            }
            if (self(self, *child)) {
                return true;
            }
        }
        return false;
    };
    visit(visit, desktop());
    return found;
}

bool queueNeedsPaint(const MessageQueue& queue) {
    return windowNeedingPaint(queue, nullptr) != nullptr;
}

namespace {

// The contexts of windowDC not yet given back, under the tree lock. The desktop's context draws
// over every window, so it is not among them.
struct OpenDC {
    HDC dc;
    HWND window;
    // Kept so that windowStackChanged computes the area by the same rule that windowDC used when
    // it opened the context.
    bool whole;
};
std::vector<OpenDC>& openDCs() {
    static std::vector<OpenDC> open;
    return open;
}

// What a context of the window may draw on now, in screen coordinates.
gdi::Region drawableArea(const Window& w, bool whole) {
    gdi::Region visible = visibleRegion(w, !whole);
    // For a whole-window context visibleRegion was called with false and has left the children in,
    // so they are taken out here.
    if (whole && (w.style & WS_CLIPCHILDREN)) {
        for (const auto& child : w.children) {
            if (child->style & WS_VISIBLE) {
                visible.subtract(windowRectOnScreen(*child));
            }
        }
    }
    return visible;
}

} // namespace

HDC windowDC(HWND handle, bool whole, const gdi::Region* limit) {
    std::lock_guard lock(treeLock());
    Window* w = handle == nullptr ? &desktop() : find(handle);
    if (w == nullptr) {
        return nullptr;
    }
    // The desktop's context covers the full screen, including the navigation bar and whatever
    // windows lie on it.
    gdi::Region visible = w == &desktop() ? gdi::Region(kScreen) : drawableArea(*w, whole);
    if (limit != nullptr) {
        visible.intersect(*limit);
    }
    POINT origin{0, 0};
    if (w != &desktop()) {
        RECT r = windowRectOnScreen(*w);
        // The origin is the screen point that the context's (0, 0) falls on: the window's corner
        // for a whole-window context, otherwise the corner of the client area.
        origin = whole ? POINT{r.left, r.top} : clientOriginOnScreen(*w);
    }
    HDC dc = gdi::createSurfaceDC(gdi::screen(), origin, visible);
    if (dc != nullptr && w != &desktop()) {
        openDCs().push_back(OpenDC{dc, w->handle, whole});
    }
    return dc;
}

bool releaseWindowDC(HDC dc) {
    std::lock_guard lock(treeLock());
    // The entry goes before the context is deleted, under the same lock, so windowStackChanged
    // cannot meet a handle that is already gone. For a desktop context nothing matches and nothing
    // is erased.
    std::erase_if(openDCs(), [dc](const OpenDC& open) { return open.dc == dc; });
    return gdi::deleteSurfaceDC(dc);
}

void windowStackChanged() {
    for (const OpenDC& open : openDCs()) {
        const Window* w = find(open.window);
        // A window that no longer exists gives an empty region: its context can draw nothing more,
        // but stays listed until its holder releases it.
        gdi::narrowSurfaceDC(open.dc, w != nullptr ? drawableArea(*w, open.whole) : gdi::Region());
    }
}

} // namespace user

using namespace user;

namespace {

#ifdef DW_CHECK_DC_BALANCE
// A pen, brush, font or bitmap still selected, or a state still saved, when a context goes back
// means a path out of the drawing skipped its restore: stop there, naming the window's class.
void checkBalance(HWND window, HDC dc, const char* call) {
    if (GetObjectType(dc) == 0)
        return; // no context: the call fails as it would anyway
    WCHAR className[64] = {};
    if (window == nullptr || GetClassNameW(window, className, 64) == 0) {
        gdi::assertDCBalanced(dc, std::string(call) + " of the screen's context");
        return;
    }
    gdi::assertDCBalanced(dc, std::string(call) + " of a \"" + crt::toUtf8(className) + "\" window");
}
#endif

} // namespace

HDC GetDC(HWND window) {
    return windowDC(window, false, nullptr);
}

HDC GetWindowDC(HWND window) {
    return windowDC(window, true, nullptr);
}

HDC GetDCEx(HWND window, HRGN, DWORD flags) {
    return windowDC(window, (flags & DCX_WINDOW) != 0, nullptr);
}

int ReleaseDC(HWND window, HDC dc) {
#ifdef DW_CHECK_DC_BALANCE
    // The check has to come first, since it inspects the context that the release deletes.
    checkBalance(window, dc, "ReleaseDC");
#else
    (void)window;
#endif
    return releaseWindowDC(dc) ? 1 : 0;
}

HDC BeginPaint(HWND handle, LPPAINTSTRUCT paint) {
    if (paint == nullptr) {
        return nullptr;
    }
    *paint = PAINTSTRUCT{};
    gdi::Region update;
    bool erase = false;
    bool frame = false;
    {
        std::lock_guard lock(treeLock());
        Window* w = find(handle);
        if (w == nullptr) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return nullptr;
        }
        // The pending state is taken and cleared before any message goes out, so whatever a
        // handler invalidates during WM_NCPAINT or WM_ERASEBKGND counts towards the next paint
        // instead of being lost.
        update = w->update;
        erase = w->erase;
        frame = w->internalPaint || erase;
        w->update = gdi::Region();
        w->erase = false;
        w->internalPaint = false;
        POINT o = clientOriginOnScreen(*w);
        // In screen coordinates from here on, as windowDC expects its limit.
        update.offset(o.x, o.y);
    }
    if (frame) {
        SendMessageW(handle, WM_NCPAINT, 1, 0);
    }
    // If only internalPaint was set, the update region is empty, and so is the area this context
    // can draw on.
    HDC dc = windowDC(handle, false, &update);
    paint->hdc = dc;
    {
        std::lock_guard lock(treeLock());
        // Looked up afresh because the WM_NCPAINT handler may have moved or destroyed the window
        // while the lock was free.
        if (Window* w = find(handle)) {
            gdi::Region client = toClient(*w, update);
            paint->rcPaint = client.isEmpty() ? RECT{0, 0, 0, 0} : client.bounds();
        }
    }
    paint->fErase = FALSE;
    if (erase) {
        // A handler that returns 0 has not erased, so fErase then tells the painting code to do
        // it.
        paint->fErase = SendMessageW(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0;
    }
    return dc;
}

BOOL EndPaint(HWND handle, const PAINTSTRUCT* paint) {
    if (paint == nullptr || paint->hdc == nullptr) {
        return FALSE;
    }
#ifdef DW_CHECK_DC_BALANCE
    checkBalance(handle, paint->hdc, "EndPaint");
#else
    (void)handle;
#endif
    // Nothing is validated here, because BeginPaint has already emptied the update region.
    releaseWindowDC(paint->hdc);
    return TRUE;
}

namespace {

gdi::Region regionOfRect(Window& w, const RECT* rect) {
    RECT c = w.clientRectLocal();
    RECT all{0, 0, c.right - c.left, c.bottom - c.top};
    // A given rectangle is passed on unclipped; invalidate limits it to the client area.
    return gdi::Region(rect != nullptr ? *rect : all);
}

} // namespace

BOOL InvalidateRect(HWND handle, const RECT* rect, BOOL erase) {
    std::lock_guard lock(treeLock());
    if (handle == nullptr) {
        for (auto& top : desktop().children) {
            invalidate(*top, regionOfRect(*top, nullptr), erase != FALSE, true);
        }
        return TRUE;
    }
    Window* w = find(handle);
    if (w == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    invalidateDefault(*w, regionOfRect(*w, rect), erase != FALSE);
    return TRUE;
}

BOOL ValidateRect(HWND handle, const RECT* rect) {
    std::lock_guard lock(treeLock());
    Window* w = find(handle);
    if (w == nullptr) {
        return FALSE;
    }
    if (rect == nullptr) {
        w->update = gdi::Region();
        w->erase = false;
        w->internalPaint = false;
    } else {
        w->update.subtract(*rect);
        // The erase lasts as long as any area is left: taking 0,0,100,20 from 0,0,100,40 leaves
        // 0,20,100,40 with its erase pending. internalPaint is untouched, so a waiting frame is
        // still drawn.
        if (w->update.isEmpty()) {
            w->erase = false;
        }
    }
    return TRUE;
}

BOOL GetUpdateRect(HWND handle, LPRECT rect, BOOL erase) {
    bool needErase = false;
    bool any = false;
    {
        std::lock_guard lock(treeLock());
        Window* w = find(handle);
        if (w == nullptr) {
            return FALSE;
        }
        any = !w->update.isEmpty();
        if (rect != nullptr) {
            *rect = any ? w->update.bounds() : RECT{0, 0, 0, 0};
        }
        needErase = any && erase && w->erase;
        // Only the erase is used up, so that BeginPaint does not repeat it. The update region
        // stays, and the window still gets its WM_PAINT.
        if (needErase) {
            w->erase = false;
        }
    }
    if (needErase) {
        const winlib::ClientDC dc(handle);
        SendMessageW(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc.get()), 0);
    }
    return any ? TRUE : FALSE;
}

BOOL UpdateWindow(HWND handle) {
    bool needs = false;
    {
        std::lock_guard lock(treeLock());
        Window* w = find(handle);
        if (w == nullptr) {
            return FALSE;
        }
        needs = reallyVisible(*w) && (!w->update.isEmpty() || w->internalPaint);
    }
    if (needs) {
        // Sent straight to the window procedure, so the paint is finished before this returns and
        // does not wait for the message loop.
        SendMessageW(handle, WM_PAINT, 0, 0);
    }
    return TRUE;
}

BOOL RedrawWindow(HWND handle, const RECT* rect, HRGN, UINT flags) {
    {
        std::lock_guard lock(treeLock());
        Window* w = handle == nullptr ? nullptr : find(handle);
        if (handle != nullptr && w == nullptr) {
            return FALSE;
        }
        if (w == nullptr) {
            // Without a window the rectangle is taken as screen coordinates.
            exposeScreenArea(gdi::Region(rect != nullptr ? *rect : kScreen));
        } else if (flags & RDW_INVALIDATE) {
            gdi::Region area = regionOfRect(*w, rect);
            if (flags & RDW_ALLCHILDREN) {
                invalidate(*w, area, (flags & RDW_ERASE) != 0, true);
            } else if (flags & RDW_NOCHILDREN) {
                invalidate(*w, area, (flags & RDW_ERASE) != 0, false);
            } else {
                invalidateDefault(*w, area, (flags & RDW_ERASE) != 0);
            }
            if (flags & RDW_FRAME) {
                w->internalPaint = true;
            }
        } else if (flags & RDW_VALIDATE) {
            if (rect == nullptr) {
                w->update = gdi::Region();
            } else {
                w->update.subtract(*rect);
            }
            if (flags & RDW_NOERASE) {
                w->erase = false;
            }
        }
        if (w != nullptr && (flags & RDW_INTERNALPAINT)) {
            w->internalPaint = true;
        }
    }
    // Outside the locked block, because UpdateWindow sends WM_PAINT and waits for the handler.
    if (handle != nullptr && (flags & RDW_UPDATENOW)) {
        UpdateWindow(handle);
    }
    return TRUE;
}

BOOL InvalidateRgn(HWND handle, HRGN, BOOL erase) {
    return InvalidateRect(handle, nullptr, erase);
}

BOOL ValidateRgn(HWND handle, HRGN) {
    return ValidateRect(handle, nullptr);
}

int GetUpdateRgn(HWND handle, HRGN region, BOOL erase) {
    RECT r{}; // an empty region when the window has no update rectangle to give
    BOOL any = GetUpdateRect(handle, &r, erase);
    if (region != nullptr) {
        SetRectRgn(region, r.left, r.top, r.right, r.bottom);
    }
    return any ? SIMPLEREGION : NULLREGION;
}

int ScrollWindowEx(HWND handle, int, int, const RECT*, const RECT*, HRGN, LPRECT updateRect, UINT flags) {
    // Scrolling repaints the whole client area rather than moving pixels: the lists redraw fast.
    InvalidateRect(handle, nullptr, (flags & SW_ERASE) != 0);
    if (updateRect != nullptr) {
        GetClientRect(handle, updateRect);
    }
    return SIMPLEREGION;
}
