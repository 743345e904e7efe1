#pragma once
// Comparisons of vectors and colours that print both values on failure.
//
//   EXPECT_TRUE(engine::test::Near(body.Position(), {0, 1, 0}, 1e-3f));
//   EXPECT_TRUE(engine::test::SameColor(material.Color(), {1, 0, 0, 1}));

#include <gtest/gtest.h>

#include <glm/glm.hpp>
#include <ostream>
#include <sstream>

namespace engine::test {

namespace detail {
template <int N>
std::ostream& Print(std::ostream& out, const glm::vec<N, float>& v) {
    out << "(";
    for (int i = 0; i < N; ++i) out << (i ? ", " : "") << v[i];
    return out << ")";
}
}  // namespace detail

/// `actual` lies within `tolerance` (distance, in the vectors' units) of `expected`.
template <int N>
::testing::AssertionResult Near(const glm::vec<N, float>& actual, const glm::vec<N, float>& expected,
                                float tolerance) {
    if (glm::length(actual - expected) <= tolerance) return ::testing::AssertionSuccess();
    ::testing::AssertionResult failure = ::testing::AssertionFailure();
    std::ostringstream text;
    detail::Print(text, actual) << " is not within " << tolerance << " of ";
    detail::Print(text, expected);
    return failure << text.str();
}
inline ::testing::AssertionResult Near(const glm::vec3& actual, const glm::vec3& expected, float tolerance) {
    return Near<3>(actual, expected, tolerance);
}
inline ::testing::AssertionResult Near(const glm::vec2& actual, const glm::vec2& expected, float tolerance) {
    return Near<2>(actual, expected, tolerance);
}

/// Two RGBA colours (components 0–1) that differ by no more than rounding.
inline ::testing::AssertionResult SameColor(const glm::vec4& actual, const glm::vec4& expected) {
    if (glm::length(actual - expected) <= 1e-4f) return ::testing::AssertionSuccess();
    std::ostringstream text;
    detail::Print(text, actual) << " is not ";
    detail::Print(text, expected);
    return ::testing::AssertionFailure() << text.str();
}

}  // namespace engine::test
