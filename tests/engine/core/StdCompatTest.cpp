/*
 * These tests pin down three helpers: reading a double from a range of characters, turning a float
 * into the double named by its shortest decimal text, and viewing a value's bits as another type.
 * The parser hands back an end pointer and an error code while its result goes through a
 * reference, so all three are looked at separately. Expected doubles are compared exactly, since
 * one wrong last digit would already be a failure.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/StdCompat.h"

namespace engine {
namespace {

// ParseDouble must read what std::from_chars reads, and refuse what it refuses,
// on the desktop's library and on the fallback alike.
TEST(StdCompat, ParseDoubleReadsLikeFromChars) {
    struct Case {
        std::string Text;
        bool Ok;
        double Value;
        // Counted from the start of Text, and compared for accepted texts alone.
        std::size_t Stop;  // characters read
    };
    const Case cases[] = {
        {"2", true, 2.0, 1},    {"2.5", true, 2.5, 3},  {"1e2", true, 100.0, 3}, {"-0.125", true, -0.125, 6},
        {"3.5s", true, 3.5, 3}, {"0x10", true, 0.0, 1},  // decimal only: stops at the x
        {"", false, 0.0, 0},    {" 1", false, 0.0, 0},  {"+1", false, 0.0, 0},   {"abc", false, 0.0, 0},
        {".", false, 0.0, 0},
    };
    for (const Case& c : cases) {
        // No row expects -99, so a parser that stored 0 before refusing would be noticed.
        double value = -99.0;
        const auto [ptr, ec] = ParseDouble(c.Text.data(), c.Text.data() + c.Text.size(), value);
        EXPECT_EQ(ec == std::errc(), c.Ok) << "'" << c.Text << "'";
        if (!c.Ok) {
            EXPECT_EQ(value, -99.0) << "a refused text leaves the value alone: '" << c.Text << "'";
            continue;
        }
        EXPECT_EQ(value, c.Value) << "'" << c.Text << "'";
        EXPECT_EQ(static_cast<std::size_t>(ptr - c.Text.data()), c.Stop) << "'" << c.Text << "'";
    }
}

TEST(StdCompat, ParseDoubleReadsOnlyItsRange) {
    const std::string text = "12345";
    double value = 0.0;
    // The digits 345 follow the end of the range, so a reader that looks for a terminator instead
    // of the end pointer would give 12345.
    const auto [ptr, ec] = ParseDouble(text.data(), text.data() + 2, value);
    EXPECT_EQ(ec, std::errc());
    EXPECT_EQ(value, 12.0);
    EXPECT_EQ(ptr, text.data() + 2);
}

TEST(StdCompat, ParseDoubleSaysOutOfRange) {
    const std::string text = "1e999";
    double value = 0.0;
    // The largest double is about 1.8e308, so the text is well formed but its value does not fit.
    EXPECT_EQ(ParseDouble(text.data(), text.data() + text.size(), value).ec, std::errc::result_out_of_range);
}

TEST(StdCompat, ShortestDoubleIsTheFloatsShortestDecimal) {
    // Plain widening would give 0.01666666753..., the float's exact value; the helper must give
    // the double nearest to the short text instead.
    EXPECT_EQ(ShortestDouble(1.0f / 60.0f), 0.016666668);
    EXPECT_EQ(ShortestDouble(0.1f), 0.1);
    EXPECT_EQ(ShortestDouble(-2.5f), -2.5);
    EXPECT_EQ(ShortestDouble(1e-7f), 1e-7);
    EXPECT_EQ(ShortestDouble(std::numeric_limits<float>::max()), 3.4028235e38);
    // Every float reads back to itself.
    for (float f : {0.3f, 123.456f, 1e20f, 7e-30f}) EXPECT_EQ(static_cast<float>(ShortestDouble(f)), f) << f;
}

TEST(StdCompat, BitCastKeepsTheBits) {
    // Sign 0, exponent field 127 and an empty fraction: 127 << 23 is 0x3f800000.
    EXPECT_EQ(BitCast<std::uint32_t>(1.0f), 0x3f800000u);
    EXPECT_EQ(BitCast<float>(0xc0200000u), -2.5f);
    // -0.0 == 0.0 holds, so the sign shows in the bits alone.
    EXPECT_EQ(BitCast<std::uint64_t>(-0.0), 0x8000000000000000ull);
    EXPECT_TRUE(std::isnan(BitCast<double>(0x7ff8000000000000ull)));
}

}  // namespace
}  // namespace engine
