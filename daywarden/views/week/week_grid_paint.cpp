// The week grid's painting: seven rows of a label, a free-time bar and three entry lines.
#include <cmath>

#include "core/app_settings.h"
#include "core/contrast_text_colour.h"
#include "core/dates.h"
#include "core/fill_solid.h"
#include "pim/program_strings.h"
#include "res/resource.h"
#include "views/week/week_grid.h"
#include "views/week/week_layout.h"
#include "winlib/gdi.h"
#include "winlib/module.h"

namespace {

constexpr COLORREF Red = RGB(255, 0, 0);
constexpr COLORREF White = RGB(255, 255, 255);
constexpr COLORREF Blue = RGB(0, 0, 255);
// Arrow pixels of this colour are left out, so the line's own fill, highlight included, shows
// through.
constexpr COLORREF ArrowTransparency = RGB(255, 0, 255);

bool isToday(const SYSTEMTIME& day, const SYSTEMTIME& now) {
    // The whole part of an OLE date is the day and the fraction the time: 45000.25 and 45000.75
    // both floor to 45000 and so match.
    return std::floor(toOleDate(day)) == std::floor(toOleDate(now));
}

// Today swaps the label onto a filled ground: white on red at a weekend, the highlight pair on a
// weekday. Other days keep the grid's background, with red text at a weekend.
void setLabelColours(HDC dc, const SYSTEMTIME& day, bool today, COLORREF background) {
    const bool weekend = day.wDayOfWeek == 0 || day.wDayOfWeek == 6;
    if (weekend) {
        SetBkColor(dc, today ? Red : background);
        SetTextColor(dc, today ? White : Red);
    } else {
        SetBkColor(dc, today ? GetSysColor(COLOR_HIGHLIGHT) : background);
        SetTextColor(dc, GetSysColor(today ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
    }
}

void paintFreeTimeBar(HDC dc, const RECT& bar) {
    // Stock objects belong to the system and need no deletion.
    const winlib::SelectedObject brush(dc, GetStockObject(WHITE_BRUSH));
    const winlib::SelectedObject pen(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, bar.left, bar.top, bar.right, bar.bottom);
}

void paintBusySpan(HDC dc, const RECT& bar, const AppointmentEntry& entry,
                   const std::u16string& multiDayMarker) {
    // Every string starts with an empty one, so without the first test a missing marker would turn
    // all entries into continued ones.
    const bool continued = !multiDayMarker.empty() && entry.text.starts_with(multiDayMarker);
    // On the fixed scale an entry from 10:00 lasting 120 minutes begins 15 pixels into the bar and
    // is 3 pixels wide.
    const RECT span =
        week::busySpan(bar, continued, entry.start.wHour, entry.end.wHour, entry.end.wMinute, entry.duration);
    // A span can come back empty, and then nothing is filled.
    if (span.right > span.left)
        fillSolid(dc, span, Blue);
}

} // namespace

LRESULT WeekGrid::onPaint(UINT, WPARAM, LPARAM) {
    const winlib::PaintDC dc(window());
    if (dc.get() != nullptr)
        paint(dc.get());
    return 0;
}

void WeekGrid::paint(HDC dc) {
    SYSTEMTIME day{};
    if (navigator_ != nullptr)
        navigator_->currentDate(&day);
    SYSTEMTIME now;
    localNow(now);
    RECT client;
    GetClientRect(window(), &client);
    const int left = client.left + 2;
    const int right = client.right - 2;

    // The fonts selected below belong to the grid; restoring the DC at the end takes them out of
    // it again.
    winlib::SavedDC saved(dc);
    SelectObject(dc, entryFont_.get());
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    // The line height is measured with the entry font, before the label font replaces it for
    // measuring the label column and for the first row's label.
    const int lineHeight = metrics.tmHeight;
    SelectObject(dc, labelFont_.get());
    SIZE sample{};
    // The 6 is the length of LabelSample and has to change with it.
    GetTextExtentPoint32W(dc, week::LabelSample, 6, &sample);
    const int labelEnd = week::labelColumnEnd(left, sample.cx);
    // Opaque text fills its own cell with the background colour, which is how today's label gets
    // its coloured ground.
    SetBkMode(dc, OPAQUE);

    const COLORREF background = settings_.backgroundColour();
    const bool hideFreeTime = (settings_.Flags & AppSettings::HideFreeTime) != 0;
    int top = client.top;
    // The days are counted from the navigator's date just as in reload(), so label and entries
    // agree only if a reload follows each change of that date.
    for (DayRow& row : rows_) {
        setLabelColours(dc, day, isToday(day, now), background);
        const std::u16string label = week::dayLabel(day);
        ExtTextOutW(dc, left, top, 0, nullptr, label.c_str(), static_cast<UINT>(label.size()), nullptr);

        const week::RowLayout layout = week::rowLayout(left, right, labelEnd, top, lineHeight);
        // Stored even when the bar is hidden, since the hit test finds the tapped row and line
        // through linesRect.
        row.linesRect = layout.lines;
        row.barRect = layout.bar;
        if (!hideFreeTime)
            paintFreeTimeBar(dc, row.barRect);

        SelectObject(dc, entryFont_.get());
        const RECT firstLine{layout.lines.left, top, layout.lines.right, top + lineHeight};
        paintEntries(dc, row, firstLine, lineHeight, hideFreeTime, background);

        // The next row's label is drawn at the top of the loop and expects this font.
        SelectObject(dc, labelFont_.get());
        const POINT separator[] = {{left, layout.bottom}, {right, layout.bottom}};
        Polyline(dc, separator, 2);
        top = layout.bottom + 1;
        addDays(day, 1);
    }
}

void WeekGrid::paintEntries(HDC dc, DayRow& row, RECT line, int lineHeight, bool hideFreeTime,
                            COLORREF background) {
    const std::u16string multiDayMarker = programString(IDS_MULTI_DAY);
    const int count = static_cast<int>(row.entries.size());
    // The loop runs to the end of the list, not just over three lines, for the sake of the bar.
    // With 6 entries and firstVisible 1, k runs from 0 to 4: entries 1 to 3 get lines, 4 and 5
    // only their busy spans, and entry 0 neither.
    for (int index = row.firstVisible; index < count; ++index) {
        const AppointmentEntry& entry = *row.entries[static_cast<std::size_t>(index)];
        const int k = index - row.firstVisible;
        COLORREF back = background;
        // All-day entries stand on the button colour and add no busy span.
        if (entry.allDay) {
            back = GetSysColor(COLOR_BTNFACE);
            SetTextColor(dc, contrastTextColour(back));
        } else {
            SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
            // Entries below the third line still count as busy time; those above do not.
            if (!hideFreeTime)
                paintBusySpan(dc, row.barRect, entry, multiDayMarker);
        }
        // This test has to follow the bar's painting, or the entries below the third line would
        // lose their spans.
        if (k >= week::LinesPerRow)
            continue;
        if (selectedOid_ != 0 && entry.oid == selectedOid_) {
            // One oid for every occurrence of a series: all of them show as selected.
            SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
            // Set after the entry's own text colour, which it overrides, for all-day entries too.
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            FillRect(dc, &line, GetSysColorBrush(COLOR_HIGHLIGHT));
        } else {
            // The text is drawn opaque, so its background colour must match the line's fill or
            // each text would stand in a box of another colour.
            SetBkColor(dc, back);
            fillSolid(dc, line, back);
        }
        RECT text = line;
        // A scroll arrow takes the line's right end; the text stops before it and ends with "..."
        // where it is cut.
        if (week::showsUpArrow(k, row.firstVisible))
            text.right = paintArrow(dc, IDB_MORE_ABOVE, line);
        // The up arrow belongs to k 0 and the down arrow to k 2, so one line never carries both
        // and text.right is cut at most once.
        if (week::showsDownArrow(k, row.firstVisible, count))
            text.right = paintArrow(dc, IDB_MORE_BELOW, line);
        DrawTextW(dc, entry.text.c_str(), static_cast<int>(entry.text.size()), &text,
                  DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
        // Only lines that were drawn get here, so the rectangle moves in step with k.
        OffsetRect(&line, 0, lineHeight);
    }
}

int WeekGrid::paintArrow(HDC dc, WORD bitmap, const RECT& line) {
    // Loaded for this one drawing and deleted right after: a paint holds no resources.
    winlib::OwnedBitmap arrow(static_cast<HBITMAP>(
        LoadImageW(winlib::module().resourceInstance(), MAKEINTRESOURCEW(bitmap), IMAGE_BITMAP, 0, 0, 0)));
    // Without a bitmap the text simply keeps the whole line.
    if (!arrow)
        return line.right;
    BITMAP info{};
    GetObjectW(arrow.get(), sizeof info, &info);
    TransparentImage(dc, line.right - info.bmWidth, line.top, info.bmWidth, info.bmHeight, arrow.get(), 0, 0,
                     info.bmWidth, info.bmHeight, ArrowTransparency);
    // An 11 pixel bitmap on a line ending at 238 stops the text at 227. Taps are measured by
    // ArrowColumnWidth instead, so a bitmap of another width needs that constant changed as well.
    return line.right - info.bmWidth;
}
