// The categories page of the filter sheets: every category the device knows, each with a check
// box; applying stores the checked names as the appointment (kind 1) or task (kind 3) filter.
#pragma once

#include <string>
#include <vector>

#include "core/app_settings.h"
#include "dialogs/sheet_page.h"

class CategoriesPage : public SheetPage {
public:
    enum Kind : int {
        Appointments = 1,
        Tasks = 3,
    };

    explicit CategoriesPage(AppSettings& settings, int kind = Appointments);

    int kind() const { return kind_; }

    bool processMessage(winlib::Message& message) override;

protected:
    void load() override;
    bool apply() override;

private:
    LRESULT onSize(UINT, WPARAM, LPARAM lParam);
    void onSelectAll(WORD, WORD, HWND) { checkAll(true); }
    void onClearAll(WORD, WORD, HWND) { checkAll(false); }
    void checkAll(bool checked);
    HWND list() const;

    AppSettings& settings_;
    int kind_;
    HWND menuBar_ = nullptr;
};
