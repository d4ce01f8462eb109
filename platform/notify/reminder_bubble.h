// The reminder bubble: shown over whatever is on the screen when reminders are due, one bubble
// listing every reminder due at once. Each entry shows its subject (tapping it opens the item), its
// time and its location; "Dismiss" ends them, "Snooze" brings them back after the time chosen in
// the drop-down (5 minutes unless another is chosen).
#pragma once

#include <functional>
#include <vector>

#include "notify/reminder.h"
#include "windows.h"

namespace notify {

struct BubbleActions {
    std::function<void(const std::vector<Reminder>&)> dismiss;
    std::function<void(const std::vector<Reminder>&, int minutes)> snooze;
    // The entry was taken out of the bubble first; the item opens in its editor.
    std::function<void(const Reminder&)> open;
};

// The snooze choices of the drop-down, in minutes; the first is the default.
const std::vector<int>& snoozeChoices();

class ReminderBubble {
public:
    explicit ReminderBubble(BubbleActions actions);
    ~ReminderBubble();
    ReminderBubble(const ReminderBubble&) = delete;
    ReminderBubble& operator=(const ReminderBubble&) = delete;

    // Adds reminders (those already listed are not doubled) and shows the bubble at the front.
    void show(const std::vector<Reminder>& reminders);
    // Takes out entries the store no longer has; the bubble closes when none is left.
    void keepOnly(const std::function<bool(const Reminder&)>& stillDue);
    void close();
    bool isOpen() const { return window_ != nullptr; }
    const std::vector<Reminder>& entries() const { return entries_; }

    static constexpr const WCHAR* kClassName = u"Reminder";

private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    void create();
    void layOut();
    void paint(HDC dc);
    void dump(std::u16string& out);
    int entryAt(POINT p) const;
    int snoozeMinutes() const;
    void finish(bool snoozed);

    struct Row {
        RECT subject{}, time{}, location{};
        std::u16string timeText;
    };

    BubbleActions actions_;
    HWND window_ = nullptr;
    HWND snoozeList_ = nullptr;
    HWND snoozeButton_ = nullptr;
    HWND dismissButton_ = nullptr;
    HWND previousForeground_ = nullptr;
    std::vector<Reminder> entries_;
    std::vector<Row> rows_;
    int pressed_ = -1;
};

} // namespace notify
