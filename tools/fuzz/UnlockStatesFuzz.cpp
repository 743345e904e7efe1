// Feeds arbitrary text to the decoder of the saved skin unlock states (the
// Base64 text of a serialised skin id -> unlocked dictionary). Any input must
// end in a dictionary or a reason: never a crash, a hang or a leak. What
// decodes must encode and decode again to the same dictionary.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string_view>

#include "game/cosmetics/Base64.h"
#include "game/cosmetics/ByteBuffer.h"
#include "game/cosmetics/CollectionSerializer.h"

using namespace zorvell;
using States = std::map<int, bool>;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Result<std::vector<std::uint8_t>> bytes = Base64::Decode(text);
    if (!bytes) return 0;
    Result<States> states = CollectionSerializer::Read<States>(bytes.Value());
    if (!states) return 0;

    ByteBuffer buffer;
    CollectionSerializer::Write(buffer, states.Value());
    Result<std::vector<std::uint8_t>> again = Base64::Decode(Base64::Encode(buffer.Capacity()));
    if (!again) std::abort();
    Result<States> reread = CollectionSerializer::Read<States>(again.Value());
    if (!reread || reread.Value() != states.Value()) std::abort();
    return 0;
}
