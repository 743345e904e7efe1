// The persisted count of cleared levels.
#include <gtest/gtest.h>

#include "common/TempDir.h"
#include "engine/store/Prefs.h"
#include "game/core/ClearedLevel.h"

using namespace zorvell;

// Checks that ClearedLevel reads and writes straight through whichever Prefs store is current,
// with nothing held in between. A store must be made current before the first Value call, and the
// test opens the same directory twice to show that the count is on disk.
TEST(ClearedLevel, IsTheStoredIntegerUnderItsKeyWithZeroWhenAbsent) {
    engine::test::TempDir dir;
    {
        auto prefs = engine::Prefs::Open(dir.Path());
        engine::Prefs::SetCurrent(prefs.get());
        EXPECT_EQ(ClearedLevel::Value(), 0) << "fresh install";
        ClearedLevel::SetValue(ClearedLevel::Value() + 1);
        ClearedLevel::SetValue(ClearedLevel::Value() + 1);
        EXPECT_EQ(ClearedLevel::Value(), 2);
        EXPECT_EQ(prefs->GetInt("ClearedLevel", -1), 2) << "an integer under \"ClearedLevel\"";
        prefs->SetInt("ClearedLevel", 41);
        EXPECT_EQ(ClearedLevel::Value(), 41) << "no cache: each read asks the store";
        // Clears the current store before `prefs` is destroyed at the end of the scope, so no
        // dangling pointer stays behind.
        engine::Prefs::SetCurrent(nullptr);
    }
    auto reopened = engine::Prefs::Open(dir.Path());
    engine::Prefs::SetCurrent(reopened.get());
    EXPECT_EQ(ClearedLevel::Value(), 41) << "survives a restart";
    reopened->DeleteKey(ClearedLevel::key);
    EXPECT_EQ(ClearedLevel::Value(), ClearedLevel::defaultValue);
    engine::Prefs::SetCurrent(nullptr);
}
