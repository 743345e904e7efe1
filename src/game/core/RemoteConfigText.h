#pragma once
// Text and number forms of the tuning values, as registered with and read
// back from the remote-configuration service.
//
//   RemoteConfigText::FormatIntList({5, 10, 20, 30})   -> "5,10,20,30"
//   RemoteConfigText::ParseIntList(" 1;2,,x,3 ,")      -> {1, 2, 3}
//   RemoteConfigText::ToInt(4.9)                       -> 4

#include <string>
#include <string_view>
#include <vector>

namespace zorvell {

struct RemoteConfigText {
    /// A service number as an int: truncated toward zero. Numbers beyond the
    /// 32-bit range saturate at its ends (infinities too) and NaN gives 0, so
    /// no server value can make the conversion undefined.
    static int ToInt(double value);
    /// A service number as a float: narrowed to single precision (IEEE
    /// rounding; beyond the float range it becomes an infinity).
    static float ToFloat(double value);
    /// The list's elements in decimal joined by "," (no spaces, no brackets).
    static std::string FormatIntList(const std::vector<int>& list);
    /// Splits `text` at every "," and ";" (empty pieces count) and keeps, in
    /// order, each piece that is a 32-bit signed decimal integer: ASCII
    /// digits with an optional leading "+" or "-", white space (space, tab,
    /// line feed, vertical tab, form feed, carriage return) allowed before and
    /// after. Every other piece is dropped silently. Never fails.
    static std::vector<int> ParseIntList(std::string_view text);
    /// One piece as ParseIntList reads it; false (and `out` untouched) when it is not a number.
    static bool ParseInt(std::string_view piece, int& out);
};

}  // namespace zorvell
