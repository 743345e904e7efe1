// Standard Base64 as the saved collections use it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/cosmetics/Base64.h"

using namespace zorvell;

namespace {

std::vector<std::uint8_t> Bytes(std::string_view text) {
    // Copies the characters only, without a terminating zero, so an empty text gives an empty
    // vector.
    return {text.begin(), text.end()};
}

}  // namespace

TEST(Base64, EncodesAndDecodesTheStandardVectors) {
    // Covers each remainder of the length by three: one byte left over, as in "foob", ends in two
    // pad signs, two bytes in one, none in no padding.
    const std::pair<const char*, const char*> vectors[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"foob", "Zm9vYg=="},
        {"fooba", "Zm9vYmE="},
        {"foobar", "Zm9vYmFy"},
    };
    for (const auto& [plain, encoded] : vectors) {
        SCOPED_TRACE(plain);
        EXPECT_EQ(Base64::Encode(Bytes(plain)), encoded);
        auto decoded = Base64::Decode(encoded);
        ASSERT_TRUE(decoded);
        EXPECT_EQ(decoded.Value(), Bytes(plain));
    }
    // The first three bytes split into the six-bit values 62, 63, 62, 63, the two places where the
    // alphabets differ.
    const std::vector<std::uint8_t> high = {0xfb, 0xff, 0xbf, 0x00};
    EXPECT_EQ(Base64::Encode(high), "+/+/AA==") << "the standard alphabet, not the URL one";
    EXPECT_EQ(Base64::Decode("+/+/AA==").Value(), high);
}

TEST(Base64, RejectsWhatIsNotStrictBase64) {
    // Wrong lengths, white space, URL characters, too much padding, and padding followed by more
    // data.
    for (const char* bad : {"Zg=", "Zm9vY", "Zm9v\n", "Zm 9", "Zm-_", "Z===", "====", "Zg==Zg==", "Z=g="}) {
        SCOPED_TRACE(bad);
        auto decoded = Base64::Decode(bad);
        ASSERT_FALSE(decoded);
        EXPECT_FALSE(decoded.Error().empty());
    }
}
