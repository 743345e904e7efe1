#pragma once
// Layer names as the engine project spells them ("Ignore Raycast" with a
// space, "Gimmic" without the k). Members match LayerNo.

#include <string_view>

namespace zorvell {

/// Layer names, one per member of LayerNo.
struct LayerName {
    static constexpr std::string_view DEFAULT = "Default";
    static constexpr std::string_view TRANSPARENT_FX = "TransparentFX";
    static constexpr std::string_view IGNORE_RAYCAST = "Ignore Raycast";
    static constexpr std::string_view WATER = "Water";
    static constexpr std::string_view UI = "UI";
    static constexpr std::string_view LOCK = "Lock";
    static constexpr std::string_view BOARD = "Board";
    static constexpr std::string_view BG = "Bg";
    static constexpr std::string_view DRAWABLE = "Drawable";
    static constexpr std::string_view MECHA = "Mecha";
    static constexpr std::string_view PLAYER = "Player";
    static constexpr std::string_view DEAD_AREA = "DeadArea";
    static constexpr std::string_view ANIMAL = "Animal";
    static constexpr std::string_view DIED = "Died";
    static constexpr std::string_view DOOR = "Door";
    static constexpr std::string_view GIMMIC = "Gimmic";
    static constexpr std::string_view AGENT = "Agent";
};

/// Name of a layer number as the project spells it; "" for numbers the game does not define.
std::string_view LayerNameOf(int layer);

}  // namespace zorvell
