// The month calendar that drops down below a date bar's title: a superclassed "SysMonthCal32",
// created hidden as a child of the bar's parent so that it hangs over the view's content. A day
// chosen in it goes to the navigator; losing the focus to anything but its own children hides it.
#pragma once

#include <string>

#include <windows.h>
#include <winlib/window.h>

class DateNavigator;

class DropDownCalendar : public winlib::WindowImpl<DropDownCalendar> {
public:
    static winlib::WindowClass& windowClass();

    void setNavigator(DateNavigator* navigator) { navigator_ = navigator; }
    DateNavigator* navigator() const { return navigator_; }

    // Hidden, bordered, with week numbers when asked; `rect` in the parent's client coordinates.
    HWND createHidden(HWND parent, const RECT& rect, bool weekNumbers);

    // Selects the date and shows the calendar with the focus.
    void open(const SYSTEMTIME& selection);
    void close();
    bool isOpen() const;

    bool processMessage(winlib::Message& message) override;

private:
    LRESULT onKillFocus(UINT, WPARAM wParam, LPARAM);
    LRESULT onSelect(int, NMHDR* header);

    DateNavigator* navigator_ = nullptr;
};
