/*
 * Turns system clock times into date text or Unix seconds, and seconds back into times. Both
 * formatters reduce the time to whole milliseconds and split it with the same calendar arithmetic;
 * the local one first adds the offset its clock reports for that moment.
 */
#include "engine/core/WallClock.h"

#include <fmt/format.h>
#include <time.h>

#include <cmath>

namespace engine {

namespace {

// Civil date of a day count since 1970-01-01 (proleptic Gregorian), without
// the C library's time-zone state.
struct CivilTime {
    long long year;
    unsigned month, day, hour, minute, second, millisecond;
};

// Division truncates towards zero, so negative remainders borrow from the next larger unit. For -1
// ms, ms becomes 999 and seconds -1, then rest 86399 and days -1: 1969-12-31 23:59:59.999.
CivilTime ToCivil(long long milliseconds) {
    long long seconds = milliseconds / 1000;
    long long ms = milliseconds % 1000;
    if (ms < 0) {
        ms += 1000;
        seconds -= 1;
    }
    long long days = seconds / 86400;
    long long rest = seconds % 86400;
    if (rest < 0) {
        rest += 86400;
        days -= 1;
    }
    // Howard Hinnant's days-to-civil.
    days += 719468;
    // Days are now counted from a 1 March, which puts the leap day at the end of the year, and
    // grouped into 400-year eras. Day 0 gives era 4, doe 135080, yoe 369, doy 306 and mp 10, hence
    // 1970-01-01.
    const long long era = (days >= 0 ? days : days - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(days - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    const unsigned day = doy - (153 * mp + 2) / 5 + 1;
    const unsigned month = mp < 10 ? mp + 3 : mp - 9;
    // January and February close the March-based year, so they belong to the next calendar year.
    const long long year = static_cast<long long>(yoe) + era * 400 + (month <= 2 ? 1 : 0);
    return {year,
            month,
            day,
            static_cast<unsigned>(rest / 3600),
            static_cast<unsigned>(rest % 3600 / 60),
            static_cast<unsigned>(rest % 60),
            static_cast<unsigned>(ms)};
}

// Floor rounds towards the past on both sides of 1970; a plain cast would move earlier times
// forward.
long long UnixMilliseconds(std::chrono::system_clock::time_point when) {
    return std::chrono::floor<std::chrono::milliseconds>(when.time_since_epoch()).count();
}

}  // namespace

const SystemWallClock& SystemWallClock::Instance() {
    static const SystemWallClock CLOCK;
    return CLOCK;
}

std::chrono::system_clock::time_point SystemWallClock::NowUtc() const {
    return std::chrono::system_clock::now();
}

// Asks for the offset at `when`, not now, so daylight saving matches the formatted date. A failed
// lookup counts as UTC.
long SystemWallClock::LocalOffsetSeconds(std::chrono::system_clock::time_point when) const {
    const time_t t = std::chrono::system_clock::to_time_t(when);
    struct tm local {};
    if (localtime_r(&t, &local) == nullptr) return 0;
    return local.tm_gmtoff;
}

std::string FormatUtcIso8601(std::chrono::system_clock::time_point when) {
    const CivilTime c = ToCivil(UnixMilliseconds(when));
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}.{:03}Z", c.year, c.month, c.day, c.hour, c.minute,
                       c.second, c.millisecond);
}

// Shifting before the split lets the date roll over: 23:30 UTC at offset 3600 prints 00:30 of the
// next day. Milliseconds are cut off, not rounded.
std::string FormatLocalDateTime(const IWallClock& clock, std::chrono::system_clock::time_point when) {
    const long long local = UnixMilliseconds(when) + 1000LL * clock.LocalOffsetSeconds(when);
    const CivilTime c = ToCivil(local);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", c.year, c.month, c.day, c.hour, c.minute,
                       c.second);
}

double ToUnixSeconds(std::chrono::system_clock::time_point when) {
    return std::chrono::duration<double>(when.time_since_epoch()).count();
}

std::chrono::system_clock::time_point FromUnixSeconds(double seconds) {
    // NaN and infinities have no integer tick count, so they become the epoch.
    if (!std::isfinite(seconds)) seconds = 0.0;
    // Through whole microseconds: a double holds those exactly for centuries, not nanoseconds.
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::round<std::chrono::microseconds>(std::chrono::duration<double>(seconds))));
}

}  // namespace engine
