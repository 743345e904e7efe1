#pragma once
// Physics layer numbers of the game. The authored assets use the same
// numbers; LayerMaskNo.h holds the one-bit masks, LayerName.h the names.
// Numbers 3, 6, 7 and 20 to 31 are not used.
//
//   if (other.Layer() == LayerNo::DEAD_AREA) Die();

namespace zorvell {

/// Layer numbers (0–31) as the engine project defines them.
struct LayerNo {
    static constexpr int DEFAULT = 0;
    static constexpr int TRANSPARENT_FX = 1;
    static constexpr int IGNORE_RAYCAST = 2;
    static constexpr int WATER = 4;
    static constexpr int UI = 5;
    /// Locks; seen by the enemies' sight rays.
    static constexpr int LOCK = 8;
    /// Cuttable boards.
    static constexpr int BOARD = 9;
    static constexpr int BG = 10;
    static constexpr int DRAWABLE = 11;
    static constexpr int MECHA = 12;
    /// The player's collider.
    static constexpr int PLAYER = 13;
    /// Lethal hazards: fire, bomb, bullet, needle, saw.
    static constexpr int DEAD_AREA = 14;
    static constexpr int ANIMAL = 15;
    /// Dead characters and board pieces too short to matter.
    static constexpr int DIED = 16;
    static constexpr int DOOR = 17;
    /// Springs (the name is spelled "Gimmic").
    static constexpr int GIMMIC = 18;
    /// Shooters.
    static constexpr int AGENT = 19;
};

}  // namespace zorvell
