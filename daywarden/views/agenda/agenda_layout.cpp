/*
 * Divides the client area from top to bottom by plain arithmetic, touching no window.
 */
#include "views/agenda/agenda_layout.h"

AgendaLayout layOutAgenda(const RECT& client, int rowHeight, int allDayRows) {
    AgendaLayout layout;
    const int bandHeight = allDayRows <= 3 ? allDayRows * rowHeight : 2 * rowHeight;
    const int y0 = client.top + AgendaLayout::DateBarHeight;
    layout.bandShown = allDayRows > 0;
    const int y1 = layout.bandShown ? y0 + bandHeight : y0;
    if (layout.bandShown)
        layout.band = RECT{client.left, y0, client.right, y1};
    // Integer division truncates toward zero, also for a client too small for the band.
    const int q = (2 * (client.bottom - y1)) / 3;
    // With a client of 0 to 268 and two 17-pixel band rows, y1 is 56 and q is 141: appointments 56
    // to 196, separator 197, tasks from 198.
    layout.appointments = RECT{client.left, y1, client.right, y1 + q - 1};
    layout.tasks = RECT{client.left, y1 + q + 1, client.right, client.bottom};
    layout.separatorY = y1 + q;
    return layout;
}
