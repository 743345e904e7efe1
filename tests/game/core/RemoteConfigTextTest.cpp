// Text and number forms of the tuning values read back from the remote configuration.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "game/core/RemoteConfigText.h"

using namespace zorvell;

TEST(RemoteConfigText, ListParserKeepsExactlyTheIntegerPiecesInOrder) {
    struct Case {
        const char* text;
        std::vector<int> expected;
    };
    const Case cases[] = {
        {"1,2,3", {1, 2, 3}},
        {"1;2,3", {1, 2, 3}},          // both separators
        {"1,,2;;3", {1, 2, 3}},        // empty pieces between separators
        {" 1 , 2\t;\n3 ", {1, 2, 3}},  // white space around the digits
        {"1,2,3,", {1, 2, 3}},         // trailing separator
        {"1;2;", {1, 2}},
        {",7", {7}},  // leading separator
        {"", {}},     // no number at all
        {" ", {}},
        {",;,", {}},
        {"a,b", {}},
        {"+5,-6,-0,007", {5, -6, 0, 7}},  // signs and leading zeros
        {"2147483647,-2147483648", {2147483647, -2147483648}},
        {"2147483648,-2147483649,1", {1}},  // out of the 32-bit range
        {"99999999999999999999,2", {2}},
        {"1.5,2e3,0x10,3", {3}},  // not decimal integers
        {"1 2,3", {3}},           // space inside a number
        {"- 4,+,-,+-5,5", {5}},   // a sign must touch its digits
        {"\v\f\r8\r\f\v", {8}},
        {"[1,2]", {}},         // brackets are not white space
        {"4\xc2\xa0,5", {5}},  // a non-breaking space is not white space
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("text: \"") + c.text + "\"");
        EXPECT_EQ(RemoteConfigText::ParseIntList(c.text), c.expected);
    }
}

TEST(RemoteConfigText, IntTruncatesTowardZeroAndSaturatesWhatIntCannotHold) {
    struct Case {
        double value;
        int expected;
    };
    constexpr int MAX = std::numeric_limits<int>::max();
    constexpr int MIN = std::numeric_limits<int>::min();
    const Case cases[] = {
        {4.9, 4},
        {-4.9, -4},
        {0.999, 0},
        {-0.5, 0},
        {30.0, 30},
        {std::nan(""), 0},
        {1e12, MAX},
        {-1e12, MIN},
        {std::numeric_limits<double>::infinity(), MAX},
        {-std::numeric_limits<double>::infinity(), MIN},
        {2147483647.9, MAX},   // still in range: truncates
        {-2147483648.9, MIN},  // still in range: truncates
        {2147483648.0, MAX},
        {-2147483649.0, MIN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(RemoteConfigText::ToInt(c.value), c.expected);
    }
}

TEST(RemoteConfigText, FloatIsTheNarrowedDouble) {
    EXPECT_EQ(RemoteConfigText::ToFloat(30.0), 30.0f);
    EXPECT_EQ(RemoteConfigText::ToFloat(0.1), 0.1f);
    EXPECT_EQ(RemoteConfigText::ToFloat(-2.5), -2.5f);
}

TEST(RemoteConfigText, ListTextIsCommaJoinedDecimals) {
    EXPECT_EQ(RemoteConfigText::FormatIntList({5, 10, 20, 30}), "5,10,20,30");
    EXPECT_EQ(RemoteConfigText::FormatIntList({-1}), "-1");
    EXPECT_EQ(RemoteConfigText::FormatIntList({}), "");
}
