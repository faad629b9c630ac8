/*
 * Reads the wall clock and does calendar arithmetic by turning a DateTime into seconds counted
 * from 1970-01-01 and back. Building and shifting a date both make that round trip, which also
 * recomputes the day of the week. A fixed time, while set, replaces the system clock for the whole
 * process.
 */
#include "platform/Clock.h"

#include <cstdio>
#include <ctime>

namespace tj {

namespace {

// Constructed at first use, so the clock can be fixed even during static initialisation.
std::optional<DateTime>& fixedTime() {
    static std::optional<DateTime> fixed;
    return fixed;
}

// Days since 1970-01-01 in the proleptic Gregorian calendar (H. Hinnant's
// civil-date algorithm), and its inverse.
int64_t daysFromCivil(int64_t y, int m, int d) {
    // Years are counted from March, which puts the leap day last; January and February belong to
    // the year before.
    y -= m <= 2 ? 1 : 0;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yearOfEra = y - era * 400;
    // Days since 1 March: that day gives 0, 1 January gives 306.
    const int64_t dayOfYear = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + dayOfEra - 719468;
}

DateTime civilFromSeconds(int64_t seconds) {
    // Rounds down before 1970 too: -1 becomes day -1, second 86399.
    int64_t days = seconds >= 0 ? seconds / 86400 : -((-seconds + 86399) / 86400);
    int64_t secondOfDay = seconds - days * 86400;

    DateTime t;
    // 1970-01-01 was a Thursday.
    t.dayOfWeek = static_cast<int>(((days % 7) + 11) % 7);
    days += 719468;
    const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
    const int64_t dayOfEra = days - era * 146097;
    // The corrections hold a leap day in its own year: day 1460 gives (1460 - 1) / 365 = 3, not 4.
    const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int64_t mp = (5 * dayOfYear + 2) / 153;
    t.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
    t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    t.year = static_cast<int>(yearOfEra + era * 400 + (t.month <= 2 ? 1 : 0));
    t.hour = static_cast<int>(secondOfDay / 3600);
    t.minute = static_cast<int>(secondOfDay / 60 % 60);
    t.second = static_cast<int>(secondOfDay % 60);
    return t;
}

int64_t toSeconds(const DateTime& t) {
    return daysFromCivil(t.year, t.month, t.day) * 86400 + t.hour * 3600 + t.minute * 60 + t.second;
}

}  // namespace

DateTime Clock::now() {
    // Returned exactly as set, dayOfWeek included.
    if (fixedTime()) return *fixedTime();
    const std::time_t seconds = std::time(nullptr);
    std::tm local{};
    // Without a local conversion the result is in UTC.
    if (localtime_r(&seconds, &local) == nullptr) return civilFromSeconds(static_cast<int64_t>(seconds));
    DateTime t;
    t.year = local.tm_year + 1900;
    t.month = local.tm_mon + 1;
    t.day = local.tm_mday;
    t.hour = local.tm_hour;
    t.minute = local.tm_min;
    // A leap second reads as the last ordinary one.
    t.second = local.tm_sec > 59 ? 59 : local.tm_sec;
    t.dayOfWeek = local.tm_wday;
    return t;
}

void Clock::setFixed(std::optional<DateTime> fixed) { fixedTime() = fixed; }

DateTime Clock::make(int year, int month, int day, int hour, int minute, int second) {
    DateTime t;
    t.year = year;
    t.month = month;
    t.day = day;
    t.hour = hour;
    t.minute = minute;
    t.second = second;
    // The round trip carries excess days and times over: 30 February 2023 becomes 2 March.
    return civilFromSeconds(toSeconds(t));
}

DateTime Clock::addSeconds(const DateTime& time, int64_t seconds) {
    return civilFromSeconds(toSeconds(time) + seconds);
}

// dayOfWeek plays no part in the difference.
int64_t Clock::secondsBetween(const DateTime& from, const DateTime& to) { return toSeconds(to) - toSeconds(from); }

int64_t Clock::secondsUntilEndOfDay(const DateTime& time) {
    return 86400 - (static_cast<int64_t>(time.hour) * 3600 + time.minute * 60 + time.second);
}

std::string Clock::formatFileStamp(const DateTime& time) {
    char text[48];
    // Zero padding makes names with four-digit years sort in time order.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d-%02d%02d%02d", time.year, time.month, time.day, time.hour,
                  time.minute, time.second);
    return text;
}

}  // namespace tj
