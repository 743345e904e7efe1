/*
 * Converts bytes to Base64 text and back, three bytes to four characters at a time. Both
 * directions rest on one alphabet: Encode indexes it directly, Decode looks characters up in its
 * inverse, a table built at compile time. Bad input to Decode comes back as a failed Result.
 */
#include "game/cosmetics/Base64.h"

#include <array>

namespace zorvell {

namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int NOT_IN_ALPHABET = -1;

// Inverts ALPHABET, so that a character's value leads to its 6-bit index or to NOT_IN_ALPHABET.
// The second loop stops at 64 to leave out the literal's terminating zero.
constexpr std::array<int, 256> MakeDecodeTable() {
    std::array<int, 256> table{};
    for (int& entry : table) entry = NOT_IN_ALPHABET;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(ALPHABET[i])] = i;
    return table;
}
constexpr std::array<int, 256> DECODE = MakeDecodeTable();

}  // namespace

std::string Base64::Encode(std::span<const std::uint8_t> bytes) {
    std::string text;
    text.reserve((bytes.size() + 2) / 3 * 4);
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t group = (bytes[i] << 16) | (bytes[i + 1] << 8) | bytes[i + 2];
        text += ALPHABET[(group >> 18) & 63];
        text += ALPHABET[(group >> 12) & 63];
        text += ALPHABET[(group >> 6) & 63];
        text += ALPHABET[group & 63];
    }
    const std::size_t rest = bytes.size() - i;
    if (rest > 0) {
        // One or two bytes are left, and the absent ones count as zero bits. A lone 0xFF gives the
        // sextets 63 and 48, hence "/w==".
        const std::uint32_t group = (bytes[i] << 16) | (rest == 2 ? bytes[i + 1] << 8 : 0);
        text += ALPHABET[(group >> 18) & 63];
        text += ALPHABET[(group >> 12) & 63];
        text += rest == 2 ? ALPHABET[(group >> 6) & 63] : '=';
        text += '=';
    }
    return text;
}

Result<std::vector<std::uint8_t>> Base64::Decode(std::string_view text) {
    using Bytes = std::vector<std::uint8_t>;
    if (text.size() % 4 != 0)
        return Result<Bytes>::Fail("Base64 text length " + std::to_string(text.size()) +
                                   " is not a multiple of 4");
    std::size_t padding = 0;
    // A non-empty text has at least four characters here, so size() - 2 is in range.
    if (!text.empty() && text.back() == '=') padding = text[text.size() - 2] == '=' ? 2 : 1;
    Bytes bytes;
    bytes.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        std::uint32_t group = 0;
        for (std::size_t j = 0; j < 4; ++j) {
            const char c = text[i + j];
            int sextet = DECODE[static_cast<unsigned char>(c)];
            // '=' has no table entry and passes only in the counted padding places of the last
            // group: "ab=c" and "a===" both fail.
            if (c == '=' && last && j >= 4 - padding) sextet = 0;
            if (sextet == NOT_IN_ALPHABET)
                return Result<Bytes>::Fail("character " + std::to_string(i + j) + " is not Base64");
            group = (group << 6) | static_cast<std::uint32_t>(sextet);
        }
        // Each '=' stands for one byte less: "/w==" has padding 2 and yields the single byte 0xFF.
        const std::size_t count = last ? 3 - padding : 3;
        for (std::size_t k = 0; k < count; ++k)
            bytes.push_back(static_cast<std::uint8_t>(group >> (16 - 8 * k)));
    }
    return Result<Bytes>::Ok(std::move(bytes));
}

}  // namespace zorvell
