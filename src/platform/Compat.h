#pragma once
// Stand-ins for the parts of the C++20 library that an older libc++ lacks
// (the one of Debian's emscripten 3.1.6): coroutines, std::bit_cast and
// floating-point std::to_chars/std::from_chars. Where the standard library
// has them, the names below are the standard ones; the stand-ins give the
// same results.

#include <charconv>
#include <type_traits>
#include <version>

#if __has_include(<coroutine>)
#include <coroutine>
#else
#include <experimental/coroutine>
#endif

namespace tj::compat {

#if __has_include(<coroutine>)
using std::coroutine_handle;
using std::suspend_always;
#else
using std::experimental::coroutine_handle;
using std::experimental::suspend_always;
#endif

#if defined(__cpp_lib_bit_cast)
using std::bit_cast;
#else
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> && std::is_trivially_copyable_v<From>)
constexpr To bit_cast(const From& from) noexcept {
    return __builtin_bit_cast(To, from);
}
#endif

// The shortest text that reads back as the same value, and correctly
// rounded parsing, without the standard library's floating-point <charconv>:
// built on the C library's printf and strtod, whose results are exact. They
// read and write the "C" locale's decimal point, the one a program has until
// it calls setlocale. Defined in Compat.cpp; always built, so that they are
// tested against the standard functions where those exist.
namespace detail {
std::to_chars_result toChars(char* first, char* last, float value);
std::to_chars_result toChars(char* first, char* last, double value);
std::from_chars_result fromChars(const char* first, const char* last, float& value);
std::from_chars_result fromChars(const char* first, const char* last, double& value);
}  // namespace detail

#if defined(__cpp_lib_to_chars)
inline std::to_chars_result to_chars(char* first, char* last, float value) { return std::to_chars(first, last, value); }
inline std::to_chars_result to_chars(char* first, char* last, double value) { return std::to_chars(first, last, value); }
inline std::from_chars_result from_chars(const char* first, const char* last, float& value) {
    return std::from_chars(first, last, value);
}
inline std::from_chars_result from_chars(const char* first, const char* last, double& value) {
    return std::from_chars(first, last, value);
}
#else
inline std::to_chars_result to_chars(char* first, char* last, float value) { return detail::toChars(first, last, value); }
inline std::to_chars_result to_chars(char* first, char* last, double value) { return detail::toChars(first, last, value); }
inline std::from_chars_result from_chars(const char* first, const char* last, float& value) {
    return detail::fromChars(first, last, value);
}
inline std::from_chars_result from_chars(const char* first, const char* last, double& value) {
    return detail::fromChars(first, last, value);
}
#endif

}  // namespace tj::compat
