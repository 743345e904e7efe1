#pragma once
// ClearedLevel: the persisted number of levels cleared so far. The level in
// play is ClearedLevel::LevelInPlay(), the count plus one (levels count from 1).
//
//   int level = ClearedLevel::LevelInPlay();
//   ClearedLevel::SetValue(level);   // after a clear; committed at once
//
// No cache: every read asks the persistent store (engine::Prefs::Current())
// for the integer under "ClearedLevel", every write stores it there.
//
// A damaged count never costs progress without a copy: a value that is not a
// non-negative int (a text, a real, a number beyond int, a negative number, an
// unknown type) is copied once to "ClearedLevel.corrupt" (an earlier copy there
// is never replaced) and logged. An integral text or real in range is read as
// that count; anything else counts as 0, so the player starts at level 1 and
// the next clear stores a sound value.

namespace zorvell {

class ClearedLevel {
public:
    ClearedLevel() = delete;

    /// Store key of the count.
    static constexpr const char* key = "ClearedLevel";
    /// Key the unreadable value is copied to.
    static constexpr const char* corruptKey = "ClearedLevel.corrupt";
    /// The count when the store has none.
    static constexpr int defaultValue = 0;

    /// The stored count (never negative), or `defaultValue` when there is none.
    static int Value();
    /// Stores `value` as the count (a failed write is logged by the store).
    static void SetValue(int value);
    /// The level in play: Value() + 1, saturating at the largest int (a damaged save must not overflow).
    static int LevelInPlay();
    /// `cleared` + 1, saturating at the largest int; a negative count gives level 1.
    static int LevelAfter(int cleared);
};

}  // namespace zorvell
