/*
 * Converts numbers and texts of the remote configuration into the ints, floats and int lists of
 * the tuning records, and lists back into text. ParseIntList cuts the text and hands each piece to
 * ParseInt, whose false result drops that piece alone. What FormatIntList writes reads back as the
 * same list, and no state is kept between calls.
 */
#include "game/core/RemoteConfigText.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace zorvell {

namespace {

bool IsWhite(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

}  // namespace

int RemoteConfigText::ToInt(double value) {
    if (std::isnan(value)) return 0;
    // Every double strictly between these two truncates to a representable int.
    constexpr double BELOW_MIN = -2147483649.0;
    constexpr double ABOVE_MAX = 2147483648.0;
    // The range is tested before the cast because casting an out-of-range double to int is
    // undefined behaviour.
    if (value <= BELOW_MIN) return std::numeric_limits<int>::min();
    if (value >= ABOVE_MAX) return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

float RemoteConfigText::ToFloat(double value) {
    return static_cast<float>(value);
}

std::string RemoteConfigText::FormatIntList(const std::vector<int>& list) {
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        if (i > 0) text += ',';
        text += std::to_string(list[i]);
    }
    return text;
}

bool RemoteConfigText::ParseInt(std::string_view piece, int& out) {
    std::size_t i = 0;
    const std::size_t n = piece.size();
    while (i < n && IsWhite(piece[i])) ++i;
    bool negative = false;
    if (i < n && (piece[i] == '+' || piece[i] == '-')) {
        negative = piece[i] == '-';
        ++i;
    }
    const std::size_t digitsBegin = i;
    // Accumulated as a magnitude; stops growing once past the int range.
    constexpr std::int64_t LIMIT = std::int64_t{std::numeric_limits<int>::max()} + 1;
    std::int64_t magnitude = 0;
    while (i < n && piece[i] >= '0' && piece[i] <= '9') {
        magnitude = magnitude * 10 + (piece[i] - '0');
        // Pinning the magnitude keeps any run of digits from overflowing 64 bits: "99999999999" is
        // held at 2147483649, which the range test below rejects for either sign.
        if (magnitude > LIMIT) magnitude = LIMIT + 1;
        ++i;
    }
    // An empty piece or a lone sign ends here.
    if (i == digitsBegin) return false;
    while (i < n && IsWhite(piece[i])) ++i;
    if (i != n) return false;
    // The negative side reaches one further: "-2147483648" passes, "2147483648" does not.
    if (magnitude > (negative ? LIMIT : LIMIT - 1)) return false;
    out = static_cast<int>(negative ? -magnitude : magnitude);
    return true;
}

std::vector<int> RemoteConfigText::ParseIntList(std::string_view text) {
    std::vector<int> list;
    std::size_t begin = 0;
    while (true) {
        const std::size_t end = text.find_first_of(",;", begin);
        const std::string_view piece =
            text.substr(begin, end == std::string_view::npos ? text.npos : end - begin);
        int value = 0;
        if (ParseInt(piece, value)) list.push_back(value);
        if (end == std::string_view::npos) break;
        // After a trailing separator this equals the text's length, which substr accepts, giving
        // an empty last piece.
        begin = end + 1;
    }
    return list;
}

}  // namespace zorvell
