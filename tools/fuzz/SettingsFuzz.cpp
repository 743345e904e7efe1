// Feeds arbitrary bytes to the settings reader, then reads what the game
// reads from it (every section, the seed). Any input must end in settings or
// in an error with a reason: never an exception, a crash, a hang or a leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/run/Settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto settings =
        engine::Settings::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!settings) {
        if (error.empty()) std::abort();  // a failure must say why
        return 0;
    }
    for (const auto& [name, value] : settings->Root().items()) (void)settings->Section(name);
    (void)settings->Seed();
    return 0;
}
