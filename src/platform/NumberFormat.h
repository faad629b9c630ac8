#pragma once
// Whole numbers as the player reads them: digit groups with the thousands
// separator of a locale. The conventions of common locales are built in, so
// that a number reads the same on every machine whether or not its C library
// has the locale installed (a fresh system has few, a browser none); other
// locales are asked of the C library; the English "," in groups of three is
// the answer when neither knows the locale or it does not group (the C
// locale).

#include <cstdint>
#include <string>
#include <string_view>

namespace tj {

struct NumberGrouping {
    std::string separator = ",";  // UTF-8; may be more than one byte
    // Group sizes from the right, as std::numpunct::grouping gives them: the
    // last one repeats; 0 or CHAR_MAX ends grouping.
    std::string groups = "\3";
};

// The grouping of a named locale: "de", "de_DE", "de-DE", "de_DE.UTF-8" and
// "de_DE.UTF-8@euro" all name German in Germany; a country the built-in
// conventions do not list takes its language's. "" is the environment's
// locale (LC_ALL, else LC_NUMERIC, else LANG).
NumberGrouping numberGroupingForLocale(const char* localeName);
// The environment's grouping, read once.
const NumberGrouping& userNumberGrouping();

std::string formatGrouped(int64_t value, std::string_view separator, std::string_view groups = "\3");
std::string formatGrouped(int64_t value, const NumberGrouping& grouping);
// formatGrouped with the user's grouping.
std::string formatGroupedForUser(int64_t value);

// At least `minDigits` digits, zero-filled after the sign: (7, 2) "07",
// (-7, 3) "-007", (1234, 2) "1234".
std::string formatZeroPadded(int64_t value, int minDigits);

}  // namespace tj
