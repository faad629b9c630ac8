#include "platform/Compat.h"

#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>

namespace tj::compat::detail {

namespace {

template <class T>
T parse(const char* text) {
    if constexpr (std::is_same_v<T, float>) return std::strtof(text, nullptr);
    else return std::strtod(text, nullptr);
}

// Enough significant digits to tell every value of T apart.
template <class T>
constexpr int kMaxDigits = std::numeric_limits<T>::max_digits10;

bool isDigit(char c) { return c >= '0' && c <= '9'; }

std::string exponentText(int e) {
    char text[16];
    std::snprintf(text, sizeof text, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
    return text;
}

// The fewest significant digits that read back as `a` (positive, finite),
// the nearest such ones: digits d1 d2 ... dn meaning d1.d2...dn * 10^exponent.
template <class T>
std::string shortestDigits(T a, int& exponent) {
    char text[64];
    std::string digits;
    for (int precision = 1; precision <= kMaxDigits<T>; ++precision) {
        // printf rounds exactly: this is the nearest decimal of that length.
        std::snprintf(text, sizeof text, "%.*e", precision - 1, static_cast<double>(a));
        const T back = parse<T>(text);
        const char* e = std::strchr(text, 'e');
        digits.assign(1, text[0]);
        if (precision > 1) digits.append(static_cast<const char*>(text) + 2, e);
        exponent = std::atoi(e + 1);
        if (back == a) break;
        // Below a power of two the values are twice as close as above it, so
        // the nearest decimal can fall short where the next one up still
        // reads back.
        if (back < a) {
            std::string up = digits;
            int upExponent = exponent;
            size_t i = up.size();
            while (i > 0 && up[i - 1] == '9') up[--i] = '0';
            if (i == 0) {
                up.insert(up.begin(), '1');
                up.pop_back();
                ++upExponent;
            } else {
                ++up[i - 1];
            }
            const std::string upText = up.substr(0, 1) + "." + up.substr(1) + exponentText(upExponent);
            if (parse<T>(upText.c_str()) == a) {
                digits = up;
                exponent = upExponent;
                break;
            }
        }
    }
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    return digits;
}

// As std::to_chars(first, last, value) writes it: the shortest of the
// fixed and the scientific forms, fixed on a tie; a whole number in fixed
// form has its exact digits.
template <class T>
std::string shortestText(T value) {
    std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value)) return sign + "nan";
    if (std::isinf(value)) return sign + "inf";
    const T a = std::fabs(value);
    if (a == 0) return sign + "0";
    int e = 0;
    const std::string digits = shortestDigits(a, e);
    const int n = static_cast<int>(digits.size());
    std::string scientific = digits.substr(0, 1);
    if (n > 1) scientific += "." + digits.substr(1);
    scientific += exponentText(e);

    std::string fixed;
    if (e >= n - 1) {
        if (e + 1 > static_cast<int>(scientific.size())) return sign + scientific;
        char text[64];
        std::snprintf(text, sizeof text, "%.0f", static_cast<double>(a));
        fixed = text;
    } else if (e >= 0) {
        fixed = digits.substr(0, static_cast<size_t>(e) + 1) + "." + digits.substr(static_cast<size_t>(e) + 1);
    } else {
        fixed = "0." + std::string(static_cast<size_t>(-e - 1), '0') + digits;
    }
    return sign + (fixed.size() <= scientific.size() ? fixed : scientific);
}

template <class T>
std::to_chars_result toCharsOf(char* first, char* last, T value) {
    const std::string text = shortestText(value);
    if (last - first < static_cast<std::ptrdiff_t>(text.size())) return {last, std::errc::value_too_large};
    std::memcpy(first, text.data(), text.size());
    return {first + text.size(), std::errc{}};
}

// Advances `p` past `word` (lower case) when the text there spells it in
// either case.
bool skipWord(const char*& p, const char* last, const char* word) {
    const size_t length = std::strlen(word);
    if (static_cast<size_t>(last - p) < length) return false;
    for (size_t i = 0; i < length; ++i)
        if ((p[i] | 0x20) != word[i]) return false;
    p += length;
    return true;
}

// std::from_chars's general format: an optional minus, digits with an
// optional point, an optional exponent; or inf, infinity, nan, nan(...).
// Out of range when the value overflows, or rounds to zero from digits that
// are not all zero; the value is then left as it was.
template <class T>
std::from_chars_result fromCharsOf(const char* first, const char* last, T& value) {
    const char* p = first;
    const bool negative = p != last && *p == '-';
    if (negative) ++p;
    if (skipWord(p, last, "inf")) {
        skipWord(p, last, "inity");
        value = negative ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
        return {p, std::errc{}};
    }
    if (skipWord(p, last, "nan")) {
        if (p != last && *p == '(') {
            const char* q = p + 1;
            while (q != last && (isDigit(*q) || ((*q | 0x20) >= 'a' && (*q | 0x20) <= 'z') || *q == '_')) ++q;
            if (q != last && *q == ')') p = q + 1;
        }
        const T nan = std::numeric_limits<T>::quiet_NaN();
        value = negative ? -nan : nan;
        return {p, std::errc{}};
    }
    bool anyDigit = false, nonZero = false;
    const auto skipDigits = [&] {
        for (; p != last && isDigit(*p); ++p) {
            anyDigit = true;
            nonZero = nonZero || *p != '0';
        }
    };
    skipDigits();
    if (p != last && *p == '.') {
        ++p;
        skipDigits();
    }
    if (!anyDigit) return {first, std::errc::invalid_argument};
    if (p != last && (*p == 'e' || *p == 'E')) {
        const char* q = p + 1;
        if (q != last && (*q == '+' || *q == '-')) ++q;
        if (q != last && isDigit(*q)) {
            while (q != last && isDigit(*q)) ++q;
            p = q;
        }
    }
    const std::string text(first, p);
    const int savedErrno = errno;
    const T parsed = parse<T>(text.c_str());
    errno = savedErrno;
    if (std::isinf(parsed) || (parsed == 0 && nonZero)) return {p, std::errc::result_out_of_range};
    value = parsed;
    return {p, std::errc{}};
}

}  // namespace

std::to_chars_result toChars(char* first, char* last, float value) { return toCharsOf(first, last, value); }
std::to_chars_result toChars(char* first, char* last, double value) { return toCharsOf(first, last, value); }
std::from_chars_result fromChars(const char* first, const char* last, float& value) {
    return fromCharsOf(first, last, value);
}
std::from_chars_result fromChars(const char* first, const char* last, double& value) {
    return fromCharsOf(first, last, value);
}

}  // namespace tj::compat::detail
