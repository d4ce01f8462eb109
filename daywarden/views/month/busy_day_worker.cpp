#include "views/month/busy_day_worker.h"

#include <algorithm>

#include "core/dates.h"

namespace {

// The request's months beyond the masks the worker holds are not scanned.
int scannedMonths(int months) {
    return std::clamp(months, 0, BusyDayMonths);
}

// A date that is no date (the empty request's zeroed start) ends the scan.
bool isAfter(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    FILETIME fa{}, fb{};
    if (!SystemTimeToFileTime(&a, &fa) || !SystemTimeToFileTime(&b, &fb))
        return true;
    return CompareFileTime(&fa, &fb) > 0;
}

} // namespace

BusyDayRange busyDayRange(const SYSTEMTIME& start, int months) {
    BusyDayRange range;
    range.first = start;
    setDayOfMonth(range.first, 20);
    clearTimeOfDay(range.first);
    range.last = start;
    setDayOfMonth(range.last, 1);
    const int count = scannedMonths(months);
    if (count == 0) {
        // No month asked for: a range that ends before it begins.
        addMonthsToFirst(range.last, -1);
    } else if (count > 1) {
        addMonthsToFirst(range.last, static_cast<SHORT>(count - 1));
    }
    setDayOfMonth(range.last, 15);
    return range;
}

bool scanBusyDays(const SYSTEMTIME& start, int months, const BusyDayTest& busy,
                  const std::function<bool()>& stopped, BusyDayMasks& masks) {
    masks.fill(0);
    if (scannedMonths(months) == 0)
        return !stopped(); // nothing asked for yet: no day to ask about
    const BusyDayRange range = busyDayRange(start, months);
    SYSTEMTIME day = range.first;
    const int firstMonth = day.wMonth;
    while (!isAfter(day, range.last) && !stopped()) {
        int index = day.wMonth - firstMonth;
        if (day.wMonth < firstMonth)
            index += 12; // the request runs into the next year
        const MONTHDAYSTATE bit = MONTHDAYSTATE{1} << (day.wDay - 1);
        if (busy(day))
            masks[static_cast<std::size_t>(index)] |= bit;
        else
            masks[static_cast<std::size_t>(index)] &= ~bit;
        addDays(day, 1);
    }
    return !stopped();
}

BusyDayWorker::~BusyDayWorker() {
    // Here, not only in the base: run must not outlive this part of the object.
    stopThread();
}

void BusyDayWorker::setRequest(HWND target, const SYSTEMTIME& start, int months) {
    target_ = target;
    start_ = start;
    months_ = months;
}

DWORD BusyDayWorker::run() {
    BusyDayMasks masks{};
    if (!scanBusyDays(
            start_, months_, busy_, [this] { return stopRequested(); }, masks))
        return 0;
    // The calendar window answers this on the user-interface thread, also while that thread waits
    // in stopThread; it drops what arrives once a stop has been asked for.
    SendMessageW(target_, MCM_SETDAYSTATE, static_cast<WPARAM>(scannedMonths(months_)),
                 reinterpret_cast<LPARAM>(masks.data()));
    return 0;
}
