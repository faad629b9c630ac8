// The stand-ins for floating-point <charconv> against the standard functions
// they replace where the library lacks them.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "platform/Compat.h"

namespace {

template <class T>
std::string standardText(T value) {
    char text[512];
    const auto result = std::to_chars(text, text + sizeof text, value);
    EXPECT_EQ(result.ec, std::errc{});
    return std::string(text, result.ptr);
}

template <class T>
std::string compatText(T value) {
    char text[512];
    const auto result = tj::compat::detail::toChars(text, text + sizeof text, value);
    EXPECT_EQ(result.ec, std::errc{});
    return std::string(text, result.ptr);
}

template <class T>
using Bits = std::conditional_t<sizeof(T) == 4, uint32_t, uint64_t>;

// Parses `text` both ways into values that start out as a sentinel, so that
// a value written on an error shows.
template <class T>
void expectSameParse(const std::string& text) {
    SCOPED_TRACE("\"" + text + "\"");
    const T sentinel = static_cast<T>(-123.25);
    T expected = sentinel, actual = sentinel;
    const char* end = text.data() + text.size();
    const auto s = std::from_chars(text.data(), end, expected);
    const auto c = tj::compat::detail::fromChars(text.data(), end, actual);
    EXPECT_EQ(c.ec, s.ec);
    EXPECT_EQ(c.ptr - text.data(), s.ptr - text.data());
    if (std::isnan(expected)) {
        EXPECT_TRUE(std::isnan(actual));
        EXPECT_EQ(std::signbit(actual), std::signbit(expected));
    } else {
        EXPECT_EQ(std::bit_cast<Bits<T>>(actual), std::bit_cast<Bits<T>>(expected)) << actual << " vs " << expected;
    }
}

template <class T>
void expectSameText(T value) {
    const std::string expected = standardText(value);
    EXPECT_EQ(compatText(value), expected) << std::bit_cast<Bits<T>>(value);
    expectSameParse<T>(expected);
}

// Values where the form or the digits are easy to get wrong: zeros, the
// ends of the range, subnormals, powers of two and ten (the nearest decimal
// falls short below a power of two), whole numbers that fixed form writes
// with their exact digits, ties between the fixed and scientific forms.
template <class T>
std::vector<T> edgeValues() {
    using L = std::numeric_limits<T>;
    std::vector<T> values = {0,         -T(0),     L::min(),  L::max(),    L::lowest(),  L::denorm_min(),
                             L::epsilon(), T(1),   T(0.1),    T(0.3),      T(1e-5),      T(0.001),
                             T(1e4),    T(1e5),    T(123456), T(1234567),  T(16777217),  T(1e10),
                             T(3e10),   T(1e13),   T(1.5e12), T(1.2345678e12), T(0.5),   T(2.5),
                             L::infinity(), -L::infinity(), L::quiet_NaN(), -L::quiet_NaN()};
    for (int e = L::min_exponent - L::digits; e <= L::max_exponent - 1; ++e) {
        const T p = std::ldexp(T(1), e);
        values.insert(values.end(), {p, std::nextafter(p, T(0)), std::nextafter(p, L::infinity())});
    }
    for (int e = L::min_exponent10; e <= L::max_exponent10; ++e) {
        const T p = static_cast<T>(std::pow(10.0L, e));
        values.insert(values.end(), {p, std::nextafter(p, T(0)), std::nextafter(p, L::infinity()), -p});
    }
    return values;
}

template <class T>
class CompatFloat : public ::testing::Test {};
using FloatTypes = ::testing::Types<float, double>;
TYPED_TEST_SUITE(CompatFloat, FloatTypes);

TYPED_TEST(CompatFloat, WritesAsToCharsAtTheEdges) {
    for (const TypeParam value : edgeValues<TypeParam>()) expectSameText(value);
}

// Any bit pattern, whole numbers near where the forms change over, and
// short decimals: as std::to_chars writes them, and read back as
// std::from_chars reads them.
TYPED_TEST(CompatFloat, WritesAndReadsBackAsTheStandardDoes) {
    using T = TypeParam;
    std::mt19937_64 random(20240611);
    for (int i = 0; i < 20000; ++i) {
        const T value = std::bit_cast<T>(static_cast<Bits<T>>(random()));
        expectSameText(value);
    }
    std::uniform_int_distribution<int> exponent(-12, 25);
    std::uniform_int_distribution<int64_t> mantissa(1, 99999999);
    for (int i = 0; i < 5000; ++i) {
        const T value = static_cast<T>(static_cast<long double>(mantissa(random)) * std::pow(10.0L, exponent(random)));
        expectSameText(value);
        expectSameText(std::nearbyint(value));
    }
}

TYPED_TEST(CompatFloat, ReadsAsFromCharsDoes) {
    using T = TypeParam;
    const std::string texts[] = {
        "",      "-",      ".",       "-.",      "e5",     " 1",      "+1",       "1e",      "1e+",     "1e-x",
        "1E5",   ".5",     "5.",      "-0",      "-0.0e9", "0x10",    "1.5e-45",  "7e-46",   "4e-324",  "1e-310",
        "1e-400", "1e400", "-1e400",  "3.4028236e38",      "3.4028235e38",        "1.7976931348623159e308",
        "2.4703282292062327e-324", "2.4703282292062328e-324", "0e99999999999", "1e-99999999999",
        "inf",   "INF",    "-Infinity", "infin", "nan",    "-nan",    "NaN(abc_1)", "nan(",   "nan(a b)", "nanx",
        "1.25,5", "12abc", "00012.500e+002x",
        "1.00000000000000011102230246251565404236316680908203125",  // a tie between two doubles
        "0." + std::string(400, '0') + "1e400",
        std::string(400, '9') + "e-400",
    };
    for (const std::string& text : texts) expectSameParse<T>(text);

    // Random decimals: signs, points, exponents, long and short digits.
    std::mt19937_64 random(7);
    std::uniform_int_distribution<int> digitCount(1, 30), digit(0, 9), exponent(-340, 340), coin(0, 3);
    for (int i = 0; i < 20000; ++i) {
        std::string text = coin(random) == 0 ? "-" : "";
        const int n = digitCount(random);
        const int point = coin(random) == 0 ? -1 : std::uniform_int_distribution<int>(0, n)(random);
        for (int k = 0; k < n; ++k) {
            if (k == point) text += '.';
            text += static_cast<char>('0' + digit(random));
        }
        if (coin(random) != 0) text += (coin(random) == 0 ? "E" : "e") + std::to_string(exponent(random));
        expectSameParse<T>(text);
    }
}

TYPED_TEST(CompatFloat, ShortBufferIsTooSmall) {
    char text[4];
    const auto result = tj::compat::detail::toChars(text, text + sizeof text, TypeParam(0.125));
    EXPECT_EQ(result.ec, std::errc::value_too_large);
    EXPECT_EQ(result.ptr, text + sizeof text);
    EXPECT_EQ(tj::compat::detail::toChars(text, text + 1, TypeParam(5)).ptr, text + 1);
}

}  // namespace
