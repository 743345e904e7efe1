// A damaged save never stops the game and never loses progress without a
// copy: the level loop on a save that another program (or a fault) left with
// an unreadable ClearedLevel, a table that refuses writes, a foreign -wal or
// the largest count.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "LevelLoopFixture.h"
#include "engine/assets/Assets.h"
#include "game/core/ClearedLevel.h"
#include "game/cutting/Board.h"

using namespace zorvell;
namespace fs = std::filesystem;

namespace {

// Each case spoils a save file in its own way, then the game is played on it from start to clear
// and restarted. The `spoil` functions write with plain SQLite through ExecRaw, outside the game's
// own store, so they must run while that store is closed; the test body closes, spoils and reopens
// in that order. The case table then gives the level to expect, the count saved after the clear,
// and whether a row or the whole file was put aside.
void ExecRaw(const fs::path& file, const std::string& sql) {
    sqlite3* db = nullptr;
    // ASSERT in a helper returns from the helper only, so the calling test goes on after a failed
    // open.
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
    // sqlite3_exec sets `error` only on failure, and sqlite3_free does nothing with null, so no
    // check is needed.
    sqlite3_free(error);
    sqlite3_close(db);
}

// A new save holding only a table of `schema` with ClearedLevel 3 in it.
void ReplaceSave(const fs::path& dir, const std::string& schema) {
    // The old file goes first, because the CREATE TABLE in `schema` would fail on a save that
    // already has a prefs table.
    fs::remove(dir / "prefs.sqlite3");
    ExecRaw(dir / "prefs.sqlite3", schema + "; INSERT INTO prefs VALUES('ClearedLevel', 'int', 3)");
}

bool HasFileAside(const fs::path& dir) {
    return std::any_of(fs::directory_iterator(dir), fs::directory_iterator(),
                       [](const fs::directory_entry& entry) {
                           // Compares the start of the name only, so whatever follows the prefix
                           // is accepted.
                           return entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-");
                       });
}

struct DamagedSave {
    const char* name;
    // Called between CloseSave and OpenSave with the directory of the save.
    std::function<void(const fs::path& dir)> spoil;
    /// The level played first, and the count after clearing it.
    int level;
    // A count of n means that level n + 1 is played, and clearing it stores n + 1: the text '7'
    // gives level 8 and then a count of 8. A level of 1 therefore means that the stored value was
    // not used.
    int clearedAfter;
    /// What is kept aside: the row under "ClearedLevel.corrupt" (its Describe() text), or the file.
    std::optional<std::string> asideRow;
    bool fileAside = false;
};

// Start of a statement that each case completes with its values. OR REPLACE swaps out a row that
// already has the same key.
const std::string ROW = "INSERT OR REPLACE INTO prefs VALUES";

const DamagedSave CASES[] = {
    {"IntegralText",
     [](const fs::path& d) { ExecRaw(d / "prefs.sqlite3", ROW + "('ClearedLevel', 'int', '7')"); }, 8, 8,
     "int '7'"},
    {"Decimal", [](const fs::path& d) { ExecRaw(d / "prefs.sqlite3", ROW + "('ClearedLevel', 'int', 2.5)"); },
     1, 1, "int 2.5"},
    {"IntegralReal",
     [](const fs::path& d) { ExecRaw(d / "prefs.sqlite3", ROW + "('ClearedLevel', 'float', 4.0)"); }, 5, 5,
     "float 4"},
    {"BeyondInt",
     [](const fs::path& d) { ExecRaw(d / "prefs.sqlite3", ROW + "('ClearedLevel', 'int', 5000000000)"); }, 1,
     1, "int 5000000000"},
    {"UnknownType",
     [](const fs::path& d) { ExecRaw(d / "prefs.sqlite3", ROW + "('ClearedLevel', 'counter', 3)"); }, 4, 4,
     "counter 3"},
    {"Negative", [](const fs::path& d) { ExecRaw(d / "prefs.sqlite3", ROW + "('ClearedLevel', 'int', -4)"); },
     1, 1, "int -4"},
    {"EarlierCopyAsideIsKept",
     [](const fs::path& d) {
         // Both rows are written at once. 'second' is the new damage, and the expected 'first'
         // shows that it does not overwrite the copy already there.
         ExecRaw(d / "prefs.sqlite3",
                 ROW + "('ClearedLevel.corrupt', 'string', 'first'), ('ClearedLevel', 'string', 'second')");
     },
     1, 1, "string 'first'"},
    {"LargestCount",
     [](const fs::path& d) { ExecRaw(d / "prefs.sqlite3", ROW + "('ClearedLevel', 'int', 2147483647)"); },
     INT_MAX, INT_MAX, std::nullopt},
    {"IntegerKeyTable",
     [](const fs::path& d) {
         fs::remove(d / "prefs.sqlite3");
         // SQLite accepts only integers in an INTEGER PRIMARY KEY column, so this table can never
         // hold the text key "ClearedLevel".
         ExecRaw(d / "prefs.sqlite3",
                 "CREATE TABLE prefs(key INTEGER PRIMARY KEY, type TEXT NOT NULL, value NOT NULL);"
                 "INSERT INTO prefs VALUES(1, 'int', 3)");
     },
     1, 1, std::nullopt, true},
    {"CheckTable",
     [](const fs::path& d) {
         // The stored 3 passes the check, but clearing level 4 would have to write 4, which it
         // refuses. The table reads well and fails only on a later write.
         ReplaceSave(d,
                     "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL CHECK "
                     "(value < 4))");
     },
     1, 1, std::nullopt, true},
    {"AbortingTrigger",
     [](const fs::path& d) {
         ReplaceSave(d, "CREATE TABLE prefs(key TEXT PRIMARY KEY, type TEXT NOT NULL, value NOT NULL)");
         // The trigger is made after the row is inserted. Reading still works, while an UPDATE of
         // the row aborts.
         ExecRaw(d / "prefs.sqlite3",
                 "CREATE TRIGGER keep BEFORE UPDATE ON prefs BEGIN SELECT RAISE(ABORT, 'no'); END");
     },
     1, 1, std::nullopt, true},
    {"ForeignWal",
     [](const fs::path& d) {
         ExecRaw(d / "prefs.sqlite3", ROW + "('ClearedLevel', 'int', 3)");
         sqlite3* other = nullptr;
         ASSERT_EQ(sqlite3_open((d / "other.db").c_str(), &other), SQLITE_OK);
         ASSERT_EQ(sqlite3_exec(other, "PRAGMA journal_mode=WAL; CREATE TABLE notes(text)", nullptr, nullptr,
                                nullptr),
                   SQLITE_OK);
         // Copied while `other` is still open, because closing the last connection normally
         // checkpoints the -wal file and deletes it.
         fs::copy_file(d / "other.db-wal", d / "prefs.sqlite3-wal");
         sqlite3_close(other);
     },
     1, 1, std::nullopt, true},
};

class DamagedSaveTest : public test::LevelLoopFixture, public testing::WithParamInterface<DamagedSave> {
protected:
    /// The level of the last "cut" run event after cutting a fresh board in two.
    int CutLevel() {
        const engine::GameObject* board = engine::Assets::LoadTemplate("Boards/Board");
        EXPECT_NE(board, nullptr);
        engine::GameObject& copy = Engine().Instantiate(*board, glm::vec3(0, 20, 0), glm::quat(1, 0, 0, 0));
        Frames(1);
        copy.GetComponent<Board>()->Cut(0.5f);
        // Stays 0 when no "cut" event was recorded, which matches no case, since levels start at
        // 1. The loop has no early exit, so the last cut wins.
        int level = 0;
        for (const engine::RunEvent& event : Events().Events())
            if (event.Name == "cut") level = event.Level;
        return level;
    }
};

// GoogleTest allows only letters, digits and underscores in these names and needs them to be
// unique, so a `name` in the table must not contain spaces.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedSaveTest, testing::ValuesIn(CASES),
                         [](const auto& testCase) { return std::string(testCase.param.name); });

TEST_P(DamagedSaveTest, TheGamePlaysKeepsTheDamageAsideAndSavesTheNextClear) {
    const DamagedSave& c = GetParam();
    // The store has to let go of the file before another connection changes it or the file is
    // removed.
    CloseSave();
    c.spoil(Dir().Path());
    OpenSave();

    SetDebugStage(1);  // every level walks to the door, whatever its number
    StartGame();
    EXPECT_EQ(LevelLabel(), "Level " + std::to_string(c.level));
    EXPECT_EQ(HasFileAside(Dir().Path()), c.fileAside);
    const std::optional<engine::StoredValue> aside = Save().GetStored(ClearedLevel::corruptKey);
    // Compares optionals, so a row without an expected copy also fails if a copy turns up.
    EXPECT_EQ(aside ? std::optional<std::string>(aside->Describe()) : std::nullopt, c.asideRow);
    EXPECT_EQ(CutLevel(), c.level) << "the first cut reports the level in play";

    ASSERT_TRUE(WaitFor("clear-screen", 15.0f));
    EXPECT_EQ(Events().Events().back().Level, c.level);
    // The default of -1 tells a missing key apart from a stored count.
    EXPECT_EQ(Save().GetInt(ClearedLevel::key, -1), c.clearedAfter) << "the clear is saved";

    Restart();
    // Uses LevelAfter instead of adding 1, which would overflow for the LargestCount row, where
    // clearedAfter is INT_MAX.
    EXPECT_EQ(LevelLabel(), "Level " + std::to_string(ClearedLevel::LevelAfter(c.clearedAfter)));
    const std::optional<engine::StoredValue> kept = Save().GetStored(ClearedLevel::corruptKey);
    EXPECT_EQ(kept ? std::optional<std::string>(kept->Describe()) : std::nullopt, c.asideRow)
        << "the copy aside outlives the clear";
}

}  // namespace
