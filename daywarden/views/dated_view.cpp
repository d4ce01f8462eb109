/*
 * Stores a new date first and shows it second, so a showDate override finds the new date in
 * date(); setDate alone stores without showing.
 */
#include "views/dated_view.h"

#include "core/dates.h"

DatedView::DatedView() {
    localNow(date_);
}

int DatedView::getDate(SYSTEMTIME* destination) {
    return copyDate(date_, destination);
}

void DatedView::setDate(const SYSTEMTIME& date) {
    assignDate(date_, date);
}

void DatedView::previous() {
    step(-1);
    showDate();
}

void DatedView::next() {
    step(1);
    showDate();
}

void DatedView::today() {
    SYSTEMTIME now;
    // setDate is virtual, so a view that overrides it takes part in this move too.
    setDate(localNow(now));
    showDate();
}

void DatedView::goToDate(const SYSTEMTIME& date) {
    setDate(date);
    showDate();
}

int DatedView::currentDate(SYSTEMTIME* destination) {
    return copyDate(date_, destination);
}

void DatedView::moveBy(int) {}

void DatedView::showDate() {
    refresh(RefreshAll);
}
