#pragma once
// ClearedLevel: the persisted number of levels cleared so far. The level in
// play is ClearedLevel::Value() + 1 (levels count from 1).
//
//   int level = ClearedLevel::Value() + 1;
//   ClearedLevel::SetValue(ClearedLevel::Value() + 1);   // committed at once
//
// No cache: every read asks the persistent store (engine::Prefs::Current())
// for the integer under "ClearedLevel", every write stores it there.

namespace zorvell {

class ClearedLevel {
public:
    ClearedLevel() = delete;

    /// Store key of the count.
    static constexpr const char* key = "ClearedLevel";
    /// The count when the store has none.
    static constexpr int defaultValue = 0;

    /// The stored count, or `defaultValue` when there is none.
    static int Value();
    /// Stores `value` as the count (a failed write is logged by the store).
    static void SetValue(int value);
};

}  // namespace zorvell
