#pragma once
// The shipped assets the tests read: $ZORVELL_ASSETS when set (CTest sets
// it), else assets/ of the source tree this test binary was built from.
//
//   engine::Assets::SetRoot(engine::test::AssetsDir());
//   auto script = engine::InputScript::Load(engine::test::AssetsDir() / "solutions/Stage_001.json", error);

#include <cstdlib>
#include <filesystem>

namespace engine::test {

inline std::filesystem::path AssetsDir() {
    if (const char* env = std::getenv("ZORVELL_ASSETS"); env && *env) return env;
    return std::filesystem::path(ZORVELL_SOURCE_DIR) / "assets";
}

}  // namespace engine::test
