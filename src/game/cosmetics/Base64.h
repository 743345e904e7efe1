#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).
//
//   std::string text = Base64::Encode(bytes);
//   Result<std::vector<std::uint8_t>> back = Base64::Decode(text);

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Result.h"

namespace zorvell {

struct Base64 {
    /// The Base64 text of `bytes`, padded to a multiple of four characters.
    static std::string Encode(std::span<const std::uint8_t> bytes);
    /// The bytes of `text`. Fails on a length that is not a multiple of four,
    /// a character outside the alphabet (white space included) or misplaced padding.
    static Result<std::vector<std::uint8_t>> Decode(std::string_view text);
};

}  // namespace zorvell
