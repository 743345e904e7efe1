#pragma once
// Tags of scene objects. Code compares tags with these texts:
//
//   if (other.CompareTag(TagName::FIRE)) Burn();

#include <string_view>

namespace zorvell {

/// Tag texts as the engine project defines them.
struct TagName {
    static constexpr std::string_view UNTAGGED = "Untagged";
    static constexpr std::string_view RESPAWN = "Respawn";
    static constexpr std::string_view FINISH = "Finish";
    static constexpr std::string_view EDITOR_ONLY = "EditorOnly";
    /// The camera the swipe input projects with.
    static constexpr std::string_view MAIN_CAMERA = "MainCamera";
    static constexpr std::string_view PLAYER = "Player";
    static constexpr std::string_view GAME_CONTROLLER = "GameController";
    static constexpr std::string_view DOOR = "Door";
    static constexpr std::string_view FIRE = "Fire";
    static constexpr std::string_view LOCK = "Lock";
    static constexpr std::string_view ANIMAL = "Animal";
    static constexpr std::string_view BOMB = "Bomb";
    static constexpr std::string_view FX_TEMPORAIRE = "FxTemporaire";
    static constexpr std::string_view NEEDLE = "Needle";
    static constexpr std::string_view SPRING = "Spring";
    static constexpr std::string_view BULLET = "Bullet";
    static constexpr std::string_view AGENT = "Agent";
    static constexpr std::string_view DYING = "Dying";
    static constexpr std::string_view SAW = "Saw";
};

}  // namespace zorvell
