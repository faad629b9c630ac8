/*
 * Formats whole numbers with a locale's digit groups, or padded with zeros. A locale name is
 * reduced to a language and country key and looked up in a built-in table, first whole and then by
 * language alone; after that the C library is asked, and the defaults of NumberGrouping come last.
 * The formatting itself works on plain digit strings and takes the separator and group sizes as
 * data, so it does not depend on any locale state. The user's grouping is worked out on first use
 * and shared from then on.
 */
#include "platform/NumberFormat.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <locale>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

namespace tj {

namespace {

// The magnitude as digits; unsigned so that INT64_MIN has one.
std::string magnitudeDigits(int64_t value) {
    // Negating INT64_MIN as a signed value would overflow; subtracting from 0 in unsigned
    // arithmetic wraps to 2^63, which is its magnitude.
    uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
    std::string digits;
    // The body runs before the test so that 0 gives "0" and not an empty string.
    do {
        digits.insert(digits.begin(), static_cast<char>('0' + magnitude % 10));
        magnitude /= 10;
    } while (magnitude != 0);
    return digits;
}

// The lead byte tells the length and each later byte carries six bits. U+202F takes the three-byte
// branch: 0x202F >> 12 is 2, giving e2, then 80 and af, the same bytes as kNarrowNoBreakSpace.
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

constexpr std::string_view kNoBreakSpace = "\xc2\xa0";        // U+00A0
constexpr std::string_view kNarrowNoBreakSpace = "\xe2\x80\xaf";  // U+202F
constexpr std::string_view kApostrophe = "\xe2\x80\x99";         // U+2019

// The views point at string literals, so they stay valid for the whole run. The locale must be
// spelled as conventionKey spells it, or the lookup will not match.
struct Convention {
    std::string_view locale;  // "ll" or "ll_CC"
    std::string_view separator;
    std::string_view groups;
};

// A country is listed only where it differs from its language.
constexpr Convention kConventions[] = {
    {"bg", kNoBreakSpace, "\3"},
    {"ca", ".", "\3"},
    {"cs", kNoBreakSpace, "\3"},
    {"da", ".", "\3"},
    {"de", ".", "\3"},
    {"de_AT", kNoBreakSpace, "\3"},
    {"de_CH", kApostrophe, "\3"},
    {"de_LI", kApostrophe, "\3"},
    {"el", ".", "\3"},
    {"en", ",", "\3"},
    {"en_IN", ",", "\3\2"},
    {"en_ZA", kNoBreakSpace, "\3"},
    {"es", ".", "\3"},
    {"es_MX", ",", "\3"},
    {"es_US", ",", "\3"},
    {"et", kNoBreakSpace, "\3"},
    {"fi", kNoBreakSpace, "\3"},
    {"fil", ",", "\3"},
    {"fr", kNarrowNoBreakSpace, "\3"},
    {"fr_CA", kNoBreakSpace, "\3"},
    {"he", ",", "\3"},
    {"hi", ",", "\3\2"},
    {"hr", ".", "\3"},
    {"hu", kNoBreakSpace, "\3"},
    {"id", ".", "\3"},
    {"it", ".", "\3"},
    {"it_CH", kApostrophe, "\3"},
    {"ja", ",", "\3"},
    {"ko", ",", "\3"},
    {"lt", kNoBreakSpace, "\3"},
    {"lv", kNoBreakSpace, "\3"},
    {"ms", ",", "\3"},
    {"nb", kNoBreakSpace, "\3"},
    {"nl", ".", "\3"},
    {"nn", kNoBreakSpace, "\3"},
    {"no", kNoBreakSpace, "\3"},
    {"pl", kNoBreakSpace, "\3"},
    {"pt", ".", "\3"},
    {"pt_PT", kNoBreakSpace, "\3"},
    {"ro", ".", "\3"},
    {"ru", kNoBreakSpace, "\3"},
    {"sk", kNoBreakSpace, "\3"},
    {"sl", ".", "\3"},
    {"sr", ".", "\3"},
    {"sv", kNoBreakSpace, "\3"},
    {"th", ",", "\3"},
    {"tr", ".", "\3"},
    {"uk", kNoBreakSpace, "\3"},
    {"vi", ".", "\3"},
    {"zh", ",", "\3"},
};

// "de_DE.UTF-8@euro" or "de-DE" -> "de_DE"; "de" -> "de". Case is
// normalised: the language in lowercase, the country in uppercase.
std::string conventionKey(std::string_view name) {
    // With no "." or "@" the search gives npos, and substr then keeps the whole name.
    name = name.substr(0, name.find_first_of(".@"));
    const size_t cut = name.find_first_of("_-");
    std::string key;
    for (char c : name.substr(0, cut)) key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (cut != std::string_view::npos) {
        key += '_';
        // Everything after the first cut goes into the key, so "zh-Hant-TW" becomes "zh_HANT-TW".
        // That matches no row, and builtInGrouping falls back to "zh".
        for (char c : name.substr(cut + 1)) key += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return key;
}

// The pointer returned leads into a static table that is not changed after it is built, so it
// stays valid. Null means that neither the full key nor its language is listed.
const NumberGrouping* builtInGrouping(const std::string& localeName) {
    // Made once: the score is formatted every frame.
    static const std::vector<std::pair<std::string_view, NumberGrouping>> table = [] {
        std::vector<std::pair<std::string_view, NumberGrouping>> built;
        for (const Convention& c : kConventions)
            built.emplace_back(c.locale, NumberGrouping{std::string(c.separator), std::string(c.groups)});
        return built;
    }();
    auto find = [&](std::string_view key) -> const NumberGrouping* {
        for (const auto& [locale, grouping] : table)
            if (locale == key) return &grouping;
        return nullptr;
    };
    const std::string key = conventionKey(localeName);
    // The country has to be tried before the language: "de_CH" must find its apostrophe, while
    // "de_DE" has no row and takes the "." of "de".
    if (const NumberGrouping* exact = find(key)) return exact;
    const size_t cut = key.find('_');
    return cut == std::string::npos ? nullptr : find(std::string_view(key).substr(0, cut));
}

// The locale the environment names for numbers, as the C library picks it.
std::string environmentLocaleName() {
    // A variable that is set but empty counts as unset, and the next one is tried.
    for (const char* variable : {"LC_ALL", "LC_NUMERIC", "LANG"})
        if (const char* value = std::getenv(variable); value && *value) return value;
    return {};
}

// The C library's grouping for the name; nullopt when it does not know the
// name or the locale does not group.
std::optional<NumberGrouping> libraryGrouping(const std::string& localeName) {
    try {
        // The constructor throws std::runtime_error for a name the C library does not know; the
        // catch below turns that into nullopt.
        const std::locale locale(localeName);
        // The wide facet, because some locales separate with a character
        // outside ASCII (a narrow no-break space in French) that the narrow
        // facet cannot hold.
        const auto& facet = std::use_facet<std::numpunct<wchar_t>>(locale);
        const std::string groups = facet.grouping();
        const wchar_t separator = facet.thousands_sep();
        // A first size of zero or less, or CHAR_MAX, means no grouping at all, and the C locale
        // has an empty list. Returning nullopt lets the caller use its default.
        if (groups.empty() || groups[0] <= 0 || groups[0] == CHAR_MAX || separator == L'\0') return std::nullopt;
        NumberGrouping grouping;
        // A new NumberGrouping starts with ",", and appendUtf8 only adds to the end, so without
        // this the result would be a comma followed by the real separator.
        grouping.separator.clear();
        appendUtf8(grouping.separator, static_cast<char32_t>(separator));
        grouping.groups = groups;
        return grouping;
    } catch (const std::runtime_error&) {
        return std::nullopt;
    }
}

}  // namespace

// Null and "" both mean the environment's locale. The table is asked before the library, so an
// installed locale does not change the result for a listed language.
NumberGrouping numberGroupingForLocale(const char* localeName) {
    const std::string name = localeName && *localeName ? std::string(localeName) : environmentLocaleName();
    if (name.empty()) return {};
    if (const NumberGrouping* known = builtInGrouping(name)) return *known;
    return libraryGrouping(name).value_or(NumberGrouping{});
}

const NumberGrouping& userNumberGrouping() {
    // Set on the first call; changes to the environment after that have no effect.
    static const NumberGrouping grouping = numberGroupingForLocale("");
    return grouping;
}

// Builds the text backwards, because groups are counted from the right. With "," and sizes 3 then
// 2, 1234567 collects 765, a separator, 43, a separator, 21, and reads 12,34,567 once turned
// round.
std::string formatGrouped(int64_t value, std::string_view separator, std::string_view groups) {
    const std::string digits = magnitudeDigits(value);
    // Walk from the right, cutting groups of the sizes given.
    std::string reversed;
    size_t groupIndex = 0;
    size_t inGroup = 0;
    for (size_t i = digits.size(); i-- > 0;) {
        // Past the end of the list the last size repeats; an empty list gives 0, which means no
        // separators.
        const int size = groupIndex < groups.size() ? groups[groupIndex] : (groups.empty() ? 0 : groups.back());
        // Tested before a digit is added, so a separator appears only when another digit follows:
        // 123 stays "123" and 1234 becomes "1,234".
        if (size > 0 && size != CHAR_MAX && inGroup == static_cast<size_t>(size)) {
            // The separator's bytes go in backwards too, so that the final reversal restores a
            // separator of several bytes, such as a UTF-8 no-break space.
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
    // The size test comes first because the subtraction is unsigned and would wrap for a number
    // already long enough. The sign is added later and does not count as a digit.
    if (minDigits > 0 && digits.size() < static_cast<size_t>(minDigits))
        digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
    return value < 0 ? "-" + digits : digits;
}

}  // namespace tj
