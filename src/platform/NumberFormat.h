#pragma once
// Whole numbers as the player reads them: digit groups with the thousands
// separator of the user's locale (LC_ALL / LC_NUMERIC / LANG), or the
// English "," in groups of three when the locale is unknown or has no
// grouping of its own (the C locale).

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

// The grouping of a named locale ("" = the environment's), falling back to
// the English one when the name is unknown or the locale does not group.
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
