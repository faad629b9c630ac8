#pragma once
// Local wall-clock date and time, as the player's device shows it: used for
// time-stamped file names and the day-end countdown. Tests fix the clock so
// that what depends on "now" is repeatable.
//
// Arithmetic here is on the calendar (every day has 86400 s), which is how
// the countdown and the stamps are meant: a daylight-saving change does not
// shift them.

#include <cstdint>
#include <optional>
#include <string>

namespace tj {

struct DateTime {
    int year = 2000;
    int month = 1;      // 1..12
    int day = 1;        // 1..31
    int hour = 0;       // 0..23
    int minute = 0;
    int second = 0;
    int dayOfWeek = 6;  // 0 Sunday .. 6 Saturday; 1 January 2000 was a Saturday

    bool operator==(const DateTime&) const = default;
};

class Clock {
public:
    Clock() = delete;

    // The system's local time, or the fixed time while one is set.
    static DateTime now();
    // nullopt goes back to the system clock.
    static void setFixed(std::optional<DateTime> fixed);

    // A valid date from its parts; the day of the week is computed.
    static DateTime make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0);
    // Moves by whole seconds across days, months and years (negative goes back).
    static DateTime addSeconds(const DateTime& time, int64_t seconds);
    // Seconds from `from` to `to` (negative when `to` is earlier).
    static int64_t secondsBetween(const DateTime& from, const DateTime& to);
    // Seconds from `time` to the next midnight: 86400 at 00:00:00, 1 at 23:59:59.
    static int64_t secondsUntilEndOfDay(const DateTime& time);
    // "yyyy-MM-dd-HHmmss", e.g. "2024-03-05-070809".
    static std::string formatFileStamp(const DateTime& time);
};

}  // namespace tj
