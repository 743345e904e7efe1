#pragma once
// An input script written back as the JSON text that InputScript::Parse
// reads (the format of assets/solutions), so a run made up by the stage
// tools can be played and filmed like any other script:
//
//   tools::ScriptComments comments{{4, "swipe 1, 0.03 s late"}};
//   std::string text = tools::ScriptJson(script, "jitter run 7 of Stage_019", comments);
//
// Every step's fields are written in full (a swipe's space and duration
// too), so parsing the text gives back the same steps, floats exactly.

#include <map>
#include <string>
#include <string_view>

#include "engine/run/InputScript.h"

namespace tools {

/// Comments for single steps, by step index (from 0).
using ScriptComments = std::map<std::size_t, std::string>;

/// The JSON text of `script`, one step a line; `comment` (when not empty) is the script's comment.
std::string ScriptJson(const engine::InputScript& script, std::string_view comment = {},
                       const ScriptComments& stepComments = {});

}  // namespace tools
