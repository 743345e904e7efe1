/*
 * Looks up one raw setting; the pointer lasts until Set replaces the settings.
 */
#include "engine/assets/SceneSettings.h"

#include <string>

namespace engine {

const nlohmann::json* SceneSettings::Find(std::string_view key) const {
    auto it = _settings.find(std::string(key));
    return it == _settings.end() ? nullptr : &*it;
}

}  // namespace engine
