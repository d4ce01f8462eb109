/*
 * Supplies the current local time as a SYSTEMTIME, either computed from the host or held at a
 * fixed instant. Times are kept as 64-bit ticks, so moving the clock is plain integer arithmetic,
 * and now() converts back to calendar fields at the end. One shared state, set up from the
 * environment on first use, is read and changed under its mutex. Each successful change releases
 * that mutex before the listener is called.
 */
#include "kernel/clock.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <mutex>
#include <optional>
#include <string_view>

#include "kernel/file_time.h"

namespace kernel::clock {
namespace {

// frozenTicks counts only while frozen is true, offsetTicks only while it is false; the mutex
// guards all three fields.
struct State {
    std::mutex mutex;
    bool frozen = false;
    std::uint64_t frozenTicks = 0;
    std::int64_t offsetTicks = 0; // added to the host's time while following
};

// Goes through the broken-down local time rather than the epoch count, so the ticks carry the
// host's time zone and can be compared with those made from a caller's SYSTEMTIME.
std::uint64_t hostLocalTicks() {
    auto now = std::chrono::system_clock::now();
    std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    auto sinceSecond = now - std::chrono::system_clock::from_time_t(seconds);
    auto milliseconds = std::chrono::duration_cast<std::chrono::milliseconds>(sinceSecond).count();
    std::tm local{};
    localtime_r(&seconds, &local);
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(local.tm_year + 1900);
    t.wMonth = static_cast<WORD>(local.tm_mon + 1);
    t.wDay = static_cast<WORD>(local.tm_mday);
    t.wHour = static_cast<WORD>(local.tm_hour);
    t.wMinute = static_cast<WORD>(local.tm_min);
    // A leap second shows as the last second of its minute.
    t.wSecond = static_cast<WORD>(local.tm_sec > 59 ? 59 : local.tm_sec);
    // to_time_t may round up, which would make the remainder negative; that case counts as 0.
    t.wMilliseconds = static_cast<WORD>(milliseconds < 0 ? 0 : milliseconds % 1000);
    return file_time::ticksFromSystemTime(t).value_or(0);
}

std::optional<SYSTEMTIME> parseClock(std::string_view text) {
    // YYYY-MM-DDTHH:MM with optional :SS.
    auto number = [&](size_t at, size_t digits) -> std::optional<int> {
        if (at + digits > text.size())
            return std::nullopt;
        int value = 0;
        for (size_t i = at; i < at + digits; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return std::nullopt;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    // The length check comes first because the separator tests below index up to text[13], or
    // text[16] in the long form.
    if (text.size() != 16 && text.size() != 19)
        return std::nullopt;
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' ||
        (text.size() == 19 && text[16] != ':'))
        return std::nullopt;
    auto year = number(0, 4), month = number(5, 2), day = number(8, 2), hour = number(11, 2),
         minute = number(14, 2);
    auto second = text.size() == 19 ? number(17, 2) : std::optional<int>(0);
    if (!year || !month || !day || !hour || !minute || !second)
        return std::nullopt;
    SYSTEMTIME t{};
    t.wYear = static_cast<WORD>(*year);
    t.wMonth = static_cast<WORD>(*month);
    t.wDay = static_cast<WORD>(*day);
    t.wHour = static_cast<WORD>(*hour);
    t.wMinute = static_cast<WORD>(*minute);
    t.wSecond = static_cast<WORD>(*second);
    // Only digits and layout are checked above; a month of 13 is refused here. This also lets
    // state() dereference the same conversion without testing it.
    if (!file_time::ticksFromSystemTime(t))
        return std::nullopt;
    return t;
}

State& state() {
    static State instance;
    // A static initialiser runs once, and other threads wait for it, so the lambda can write the
    // state without the mutex.
    static bool started = [](State* s) {
        if (const char* value = std::getenv("DAYWARDEN_CLOCK"); value != nullptr && *value != 0) {
            if (auto time = parseClock(value)) {
                s->frozen = true;
                s->frozenTicks = *file_time::ticksFromSystemTime(*time);
            } else {
                std::fprintf(stderr,
                             "daywarden: DAYWARDEN_CLOCK=\"%s\" is not a valid YYYY-MM-DDTHH:MM time; "
                             "the clock follows the host\n",
                             value);
            }
        }
        return true;
    }(&instance);
    (void)started;
    return instance;
}

std::atomic<ChangeListener> changeListener{nullptr};

void changed() {
    // Loaded once, so the pointer tested is the pointer called even if the listener is replaced
    // meanwhile.
    if (ChangeListener listener = changeListener.load())
        listener();
}

} // namespace

void setChangeListener(ChangeListener listener) {
    changeListener = listener;
}

void freeze(const SYSTEMTIME& time) {
    auto ticks = file_time::ticksFromSystemTime(time);
    if (!ticks) {
        std::fprintf(stderr, "daywarden: cannot freeze the clock at %04u-%02u-%02u %02u:%02u:%02u.%03u\n",
                     time.wYear, time.wMonth, time.wDay, time.wHour, time.wMinute, time.wSecond,
                     time.wMilliseconds);
        return;
    }
    State& s = state();
    {
        // The inner block drops the lock before changed(); a listener that calls now() would
        // otherwise block on this non-recursive mutex.
        std::lock_guard lock(s.mutex);
        s.frozen = true;
        s.frozenTicks = *ticks;
    }
    changed();
}

void follow() {
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        s.frozen = false;
        s.offsetTicks = 0;
    }
    changed();
}

bool frozen() {
    State& s = state();
    std::lock_guard lock(s.mutex);
    return s.frozen;
}

SYSTEMTIME now() {
    State& s = state();
    std::uint64_t ticks;
    {
        std::lock_guard lock(s.mutex);
        // A negative offset works through unsigned wraparound: host 1000 with offset -600 gives
        // 400.
        ticks = s.frozen ? s.frozenTicks : hostLocalTicks() + static_cast<std::uint64_t>(s.offsetTicks);
    }
    SYSTEMTIME t{};
    if (auto time = file_time::systemTimeFromTicks(ticks))
        t = *time;
    return t;
}

void set(const SYSTEMTIME& time) {
    auto ticks = file_time::ticksFromSystemTime(time);
    if (!ticks)
        return;
    State& s = state();
    {
        std::lock_guard lock(s.mutex);
        // While following, the difference from the host is stored, not the time itself: set to 400
        // at host 1000 stores -600, and at host 1050 now() reads 450.
        if (s.frozen)
            s.frozenTicks = *ticks;
        else
            s.offsetTicks = static_cast<std::int64_t>(*ticks - hostLocalTicks());
    }
    changed();
}

} // namespace kernel::clock
