// When a run saves its screenshots: at the first frame at or after each
// time, numbered in the order given; without times, at the last frame.

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "host/ScreenshotPlan.h"

namespace host {
namespace {

TEST(ScreenshotPlan, TimesFallDueAtTheFirstFrameAtOrAfterThem) {
    ScreenshotPlan plan("a/shot.png", {0.5f, 0.2f});
    EXPECT_TRUE(plan.TakeDue(0.1f, false).empty());
    EXPECT_EQ(plan.TakeDue(0.2f - 1e-5f, false), std::vector<std::filesystem::path>{"a/shot-2.png"});
    EXPECT_EQ(plan.TakeDue(0.9f, false), std::vector<std::filesystem::path>{"a/shot-1.png"});
    EXPECT_FALSE(plan.Wanted());

    ScreenshotPlan atEnd("end.png", {});
    EXPECT_TRUE(atEnd.TakeDue(100.0f, false).empty());
    EXPECT_EQ(atEnd.TakeDue(100.0f, true), std::vector<std::filesystem::path>{"end.png"});
}

}  // namespace
}  // namespace host
