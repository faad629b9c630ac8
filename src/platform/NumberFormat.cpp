#include "platform/NumberFormat.h"

#include <climits>
#include <locale>
#include <stdexcept>

namespace tj {

namespace {

// The magnitude as digits; unsigned so that INT64_MIN has one.
std::string magnitudeDigits(int64_t value) {
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits;
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    return digits;
}

void appendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xc0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xe0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    } else {
        out += static_cast<char>(0xf0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3f));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3f));
        out += static_cast<char>(0x80 | (c & 0x3f));
    }
}

}  // namespace

NumberGrouping numberGroupingForLocale(const char* localeName) {
    try {
        const std::locale locale(localeName);
        // The wide facet, because some locales separate with a character
        // outside ASCII (a narrow no-break space in French) that the narrow
        // facet cannot hold.
        const auto& facet = std::use_facet<std::numpunct<wchar_t>>(locale);
        const std::string groups = facet.grouping();
        const wchar_t separator = facet.thousands_sep();
        if (groups.empty() || groups[0] <= 0 || groups[0] == CHAR_MAX || separator == L'\0') return {};
        NumberGrouping grouping;
        grouping.separator.clear();
        appendUtf8(grouping.separator, static_cast<char32_t>(separator));
        grouping.groups = groups;
        return grouping;
    } catch (const std::runtime_error&) {
        return {};
    }
}

const NumberGrouping& userNumberGrouping() {
    static const NumberGrouping grouping = numberGroupingForLocale("");
    return grouping;
}

std::string formatGrouped(int64_t value, std::string_view separator, std::string_view groups) {
    const std::string digits = magnitudeDigits(value);
    // Walk from the right, cutting groups of the sizes given.
    std::string reversed;
    size_t groupIndex = 0;
    size_t inGroup = 0;
    for (size_t i = digits.size(); i-- > 0;) {
        const int size = groupIndex < groups.size() ? groups[groupIndex] : (groups.empty() ? 0 : groups.back());
        if (size > 0 && size != CHAR_MAX && inGroup == static_cast<size_t>(size)) {
            reversed.append(separator.rbegin(), separator.rend());
            inGroup = 0;
            if (groupIndex < groups.size()) ++groupIndex;
        }
        reversed += digits[i];
        ++inGroup;
    }
    if (value < 0) reversed += '-';
    return std::string(reversed.rbegin(), reversed.rend());
}

std::string formatGrouped(int64_t value, const NumberGrouping& grouping) {
    return formatGrouped(value, grouping.separator, grouping.groups);
}

std::string formatGroupedForUser(int64_t value) { return formatGrouped(value, userNumberGrouping()); }

std::string formatZeroPadded(int64_t value, int minDigits) {
    std::string digits = magnitudeDigits(value);
    if (minDigits > 0 && digits.size() < static_cast<size_t>(minDigits))
        digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

}  // namespace tj
