// LineSegmentsIntersection: the crossing of two screen segments.

#include <gtest/gtest.h>

#include <limits>

#include "game/cutting/PointerEventHandler.h"

namespace zorvell {
namespace {

// Checks the segment crossing function against a table of segment pairs, each row run as its own
// named test. A row gives the first segment as P1 to P2 and the second as P3 to P4, and the test
// compares both the returned flag and the point written to the output argument.
struct SegmentCase {
    const char* Name;
    glm::vec2 P1, P2, P3, P4;
    bool Crosses;
    glm::vec2 At;  // (0, 0) when there is no crossing
};

class LineSegmentsIntersectionTest : public ::testing::TestWithParam<SegmentCase> {};

TEST_P(LineSegmentsIntersectionTest, FindsTheCrossingPoint) {
    const SegmentCase& c = GetParam();
    // No row expects 99, so a call that leaves the point unwritten fails, even where nothing
    // crosses.
    glm::vec2 at(99.0f, 99.0f);
    EXPECT_EQ(PointerEventHandler::LineSegmentsIntersection(c.P1, c.P2, c.P3, c.P4, at), c.Crosses);
    EXPECT_FLOAT_EQ(at.x, c.At.x);
    EXPECT_FLOAT_EQ(at.y, c.At.y);
}

// Ordered comparisons with NaN are false, so a range check that only rejects values outside its
// limits would let it through.
constexpr float NaN = std::numeric_limits<float>::quiet_NaN();

// End points count as crossings: x = 4 on the first segment hits, 4.5 misses. Collinear segments
// report none, even when they overlap from 1 to 3.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineSegmentsIntersectionTest,
    ::testing::Values(
        SegmentCase{"Cross", {0, 0}, {4, 0}, {1, 2}, {1, -2}, true, {1, 0}},
        SegmentCase{"SecondSegmentEndsOnTheFirst", {0, 0}, {4, 0}, {3, 2}, {3, 0}, true, {3, 0}},
        SegmentCase{"CrossingAtTheFirstSegmentsEnd", {0, 0}, {4, 0}, {4, 1}, {4, -1}, true, {4, 0}},
        SegmentCase{"ShortOfTheFirstSegment", {0, 0}, {4, 0}, {1, 3}, {1, 0.5f}, false, {0, 0}},
        SegmentCase{"PastTheFirstSegmentsEnd", {0, 0}, {4, 0}, {4.5f, 1}, {4.5f, -1}, false, {0, 0}},
        SegmentCase{"Parallel", {0, 0}, {4, 0}, {0, 1}, {4, 1}, false, {0, 0}},
        SegmentCase{"Collinear", {0, 0}, {4, 0}, {1, 0}, {3, 0}, false, {0, 0}},
        SegmentCase{"FirstIsAPoint", {2, 0}, {2, 0}, {2, 1}, {2, -1}, false, {0, 0}},
        SegmentCase{"SecondIsAPoint", {0, 0}, {4, 0}, {2, 0}, {2, 0}, false, {0, 0}},
        SegmentCase{"NotANumber", {0, 0}, {NaN, 0}, {1, 1}, {1, -1}, false, {0, 0}}),
    [](const ::testing::TestParamInfo<SegmentCase>& testCase) { return std::string(testCase.param.Name); });

}  // namespace
}  // namespace zorvell
