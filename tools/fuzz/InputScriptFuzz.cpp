// Feeds arbitrary bytes to the input script reader. Any input must end in a
// script or in a script error with a reason: never an exception, a crash, a
// hang or a leak.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "engine/run/InputScript.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::ScriptError error;
    auto script =
        engine::InputScript::Parse(std::string_view(reinterpret_cast<const char*>(data), size), error);
    if (!script && error.Reason.empty()) std::abort();  // a failure must say why
    if (script) {
        for (const engine::InputStep& step : script->Steps) {
            // Accepted times are within a day, never NaN.
            if (!(step.Seconds >= 0.0f && step.Seconds <= engine::InputScript::MAX_SECONDS)) std::abort();
            if (!(step.Duration >= 0.0f && step.Duration <= engine::InputScript::MAX_SECONDS)) std::abort();
            if (step.Kind == engine::StepKind::WaitFor && !(step.Timeout > 0.0f && step.Timeout <= 86400.0f))
                std::abort();
        }
    }
    return 0;
}
