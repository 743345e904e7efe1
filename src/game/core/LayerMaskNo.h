#pragma once
// One-bit layer masks for ray casts and collision filters: each member is
// 1 << the LayerNo member of the same name.
//
//   int mask = LayerMaskNo::DEFAULT | LayerMaskNo::BOARD;

namespace zorvell {

/// Layer masks, one bit per layer of LayerNo.
struct LayerMaskNo {
    static constexpr int DEFAULT = 1;
    static constexpr int TRANSPARENT_FX = 2;
    static constexpr int IGNORE_RAYCAST = 4;
    static constexpr int WATER = 16;
    static constexpr int UI = 32;
    static constexpr int LOCK = 256;
    static constexpr int BOARD = 512;
    static constexpr int BG = 1024;
    static constexpr int DRAWABLE = 2048;
    static constexpr int MECHA = 4096;
    static constexpr int PLAYER = 8192;
    static constexpr int DEAD_AREA = 16384;
    static constexpr int ANIMAL = 32768;
    static constexpr int DIED = 65536;
    static constexpr int DOOR = 131072;
    static constexpr int GIMMIC = 262144;
    static constexpr int AGENT = 524288;
};

}  // namespace zorvell
