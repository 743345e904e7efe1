#pragma once
// Object paths as asset files write them: names from a root down, joined by
// '/' ("Stage_007/Boards/Board_1"). The first name is a root of the file (the
// template's root object, or one of a scene's top-level objects).

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

/// The path of `object` from the top of its tree ("Stage_007/Boards/Board_1").
std::string ObjectPathOf(const GameObject& object);

/// The object at `path` among `roots`, or null with `error` filled: no such
/// object, an empty name in the path, or two siblings of the same name on the way.
GameObject* FindObjectByPath(const std::vector<GameObject*>& roots, std::string_view path,
                             std::string& error);

}  // namespace engine
