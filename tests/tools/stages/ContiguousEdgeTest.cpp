/*
 * Checks how a reported edge is cut back when some offset inside it does not clear: the result is
 * the last offset before the hole that was found. Each case replaces real runs with a set of
 * failing offsets.
 */
#include <gtest/gtest.h>

#include <set>

#include "tools/stages/StageMeasures.h"

namespace tools {
namespace {

struct HoleCase {
    const char* name;
    int edge;               // what doubling and bisection reported
    std::set<int> failing;  // offsets that do not clear
    int expected;
};

class ContiguousEdgeTest : public testing::TestWithParam<HoleCase> {};

TEST_P(ContiguousEdgeTest, EndsTheWindowBeforeTheFirstHoleItFinds) {
    const HoleCase& c = GetParam();
    int probes = 0;
    // With an edge of 0 no offset satisfies both limits, so that case also proves that nothing is
    // probed.
    auto clears = [&](int k) {
        ++probes;
        EXPECT_GT(k, 0);
        EXPECT_LT(k, c.edge) << "the edge itself was already found to clear";
        return c.failing.count(k) == 0;
    };
    EXPECT_EQ(ContiguousEdge(clears, c.edge), c.expected);
    EXPECT_LE(probes, INTERIOR_PROBES + 8) << "a few probes, not a scan";
}

// A hole at 20 in a window of 40 gives 19. The hole at 15 falls between the probes, so 40 stands:
// the price of not scanning.
INSTANTIATE_TEST_SUITE_P(
    Holes, ContiguousEdgeTest,
    testing::Values(HoleCase{"NoHole", 40, {}, 40}, HoleCase{"HoleAtAProbe", 40, {20}, 19},
                    HoleCase{"WideHoleFromTheFirstProbe", 40, {6, 7, 8, 9, 10, 11, 12, 13}, 5},
                    HoleCase{"HoleBetweenProbesStaysUnseen", 40, {15}, 40},
                    HoleCase{"HoleNextToTheSolution", 2, {1}, 0}, HoleCase{"NothingReported", 0, {}, 0}),
    [](const testing::TestParamInfo<HoleCase>& param) { return std::string(param.param.name); });

}  // namespace
}  // namespace tools
