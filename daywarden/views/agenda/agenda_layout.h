// Where the agenda's three lists go under its date bar: the all-day band (one to three rows shown
// whole, four or more in a two-row band that scrolls), then two thirds of the rest for the
// appointment list and the remainder for the task pane, with two pixel rows between them.
#pragma once

#include <windef.h>

struct AgendaLayout {
    static constexpr int DateBarHeight = 22;

    bool bandShown = false;
    RECT band{};
    RECT appointments{};
    RECT tasks{};
    // The pixel row the separator is drawn on, one above the task pane.
    int separatorY = 0;
};

// `client` is the frame's client rectangle, `rowHeight` the band's row height (small icon + 1).
AgendaLayout layOutAgenda(const RECT& client, int rowHeight, int allDayRows);
