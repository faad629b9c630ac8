#pragma once
// How gtest prints our types in failures and in parametrised test names:
// readable, and the same from build to build (a raw-bytes dump shows
// padding and pointers). Every test file gets this header first (see
// tests/CMakeLists.txt), so a type prints the same in all of them. gtest
// finds a PrintTo by argument-dependent lookup, so each one lives in the
// namespace of its type.

#include <gtest/gtest.h>

#include <concepts>
#include <ostream>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/Input.h"

namespace tj {

inline void PrintTo(DeviceType d, std::ostream* os) {
    switch (d) {
        case DeviceType::Desktop: *os << "Desktop"; return;
        case DeviceType::Handheld: *os << "Handheld"; return;
    }
    *os << "DeviceType(" << static_cast<int>(d) << ")";
}

}  // namespace tj

namespace glm {

template <length_t L, typename T, qualifier Q>
void PrintTo(const vec<L, T, Q>& v, std::ostream* os) {
    *os << '(';
    for (length_t i = 0; i < L; ++i) *os << (i ? ", " : "") << ::testing::PrintToString(v[i]);
    *os << ')';
}

}  // namespace glm

namespace tjtest {

// A row of a test's table of cases: a struct with a `name`, which is also
// what the test's name ends in. It prints as that name.
template <class T>
concept NamedCase = requires(const T& c) {
    { c.name } -> std::convertible_to<std::string_view>;
};

template <NamedCase T>
void PrintTo(const T& c, std::ostream* os) {
    *os << std::string_view(c.name);
}

}  // namespace tjtest

// Case tables live in their test file's unnamed namespace; this puts the
// printer there, where lookup by argument finds it.
namespace {
using tjtest::PrintTo;
}  // namespace
