/*
 * Draws an appointment's icons leftwards from a right edge; each needs both its settings flag and
 * the matching property of the entry.
 */
#include "views/appointment_status_icons.h"

#include "core/app_settings.h"
#include "pim/appointment_entry.h"
#include "views/agenda/agenda_images.h"

int drawAppointmentStatusIcons(HDC dc, HIMAGELIST images, const AppointmentEntry& entry, DWORD flags,
                               int right, int y) {
    const int icon = GetSystemMetrics(SM_CXSMICON);
    int x = right;
    auto draw = [&](int image) {
        // With right = 200 and 16-pixel icons, a note is drawn at 184 and a private mark at 168,
        // the value returned.
        x -= icon;
        ImageList_Draw(images, image, dc, x, y, ILD_TRANSPARENT);
    };
    if ((flags & AppSettings::NoteIcon) && entry.hasNote)
        draw(NoteImage);
    if ((flags & AppSettings::RecurIcon) && entry.recurring)
        draw(entry.exceptionInstance ? ExceptionImage : RecurringImage);
    if ((flags & AppSettings::PrivateIcon) && entry.isPrivate)
        draw(PrivateImage);
    return x;
}
