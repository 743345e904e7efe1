// The physics settings asset: the layer collision matrix and the trigger
// setting of ray casts, read from a file, with broken files falling back to
// the defaults.
#include <fstream>

#include "PhysicsFixture.h"
#include "common/AssetRoot.h"
#include "common/TempDir.h"
#include "engine/log/LogCapture.h"

using namespace engine;
using namespace engine::test;

namespace {

// Writes settings files into a temporary directory, loads them and checks both the values and the
// messages logged, then runs small scenes under a matrix in which layers 8 and 9 ignore each
// other. The file text is put together row by row, and the scene fixture loads the same text
// before its engine is built. A log capture has to exist before the load whose messages it should
// catch.
constexpr int PIECES = 8;  // a fixture matrix: layer 8 passes through layer 9
constexpr int GROUND = 9;

// Character j of a row says whether this layer meets layer j. The pair is cleared from both sides,
// so the rows agree: row 8 has its '0' at index 9, row 9 at index 8, and other rows are all '1'.
std::string Row(int layer) {
    std::string row(PhysicsSettings::LAYER_COUNT, '1');
    if (layer == PIECES) row[GROUND] = '0';
    if (layer == GROUND) row[PIECES] = '0';
    return row;
}

void WriteFile(const std::filesystem::path& path, const std::string& text) {
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file can be read straight after.
    std::ofstream(path) << text;
}

std::string MatrixFile(bool hitTriggers) {
    std::string text = "{ \"queriesHitTriggers\": " + std::string(hitTriggers ? "true" : "false") +
                       ", \"layerCollisionMatrix\": [";
    // The first row gets only an opening quote, later rows a comma before it, since JSON allows no
    // comma after the last element.
    for (int i = 0; i < PhysicsSettings::LAYER_COUNT; ++i) text += (i ? ", \"" : "\"") + Row(i) + "\"";
    return text + "] }";
}

PhysicsSettings FixtureSettings() {
    TempDir dir;
    WriteFile(dir / "physics.json", MatrixFile(false));
    return PhysicsSettings::LoadFile(dir / "physics.json");
}

class LayerMatrix : public PhysicsTest {
protected:
    // The settings go to the base constructor because the engine stack is created there, with
    // these rules in force from the start.
    LayerMatrix() : PhysicsTest(FixtureSettings()) {}
};

}  // namespace

TEST(PhysicsSettingsFile, ReadsTheMatrixAndTheTriggerSetting) {
    TempDir dir;
    WriteFile(dir / "physics.json", MatrixFile(true));
    LogCapture log;
    const PhysicsSettings settings = PhysicsSettings::LoadFile(dir / "physics.json");
    EXPECT_TRUE(settings.QueriesHitTriggers);
    EXPECT_FALSE(settings.Collides(PIECES, GROUND));
    EXPECT_FALSE(settings.Collides(GROUND, PIECES));
    EXPECT_TRUE(settings.Collides(PIECES, PIECES));
    // Layers 0 and 31 are the two ends of the matrix, where an index off by one would show.
    EXPECT_TRUE(settings.Collides(0, 31));
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u);
}

TEST(PhysicsSettingsFile, ShippedSettingsLoadCleanlyAndRaysSkipTriggers) {
    // The matrix itself is the game's to choose.
    LogCapture log;
    const PhysicsSettings settings =
        PhysicsSettings::LoadFile(engine::test::AssetsDir() / PhysicsSettings::FILE_PATH);
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u);
    EXPECT_FALSE(settings.QueriesHitTriggers);
}

TEST(PhysicsSettingsFile, BrokenFilesAreLoggedAndFallBackToDefaults) {
    TempDir dir;
    std::string shortRow = MatrixFile(false);
    // Cuts row 8 to four characters and leaves the other 31 rows valid. The search finds the right
    // row because only row 8 has its '0' at index 9.
    shortRow.replace(shortRow.find(Row(PIECES)), Row(PIECES).size(), "0101");
    struct Case {
        const char* what;
        std::string text;  // null text: no file at all
        const char* logged;
        bool piecesHitGround;
    };
    const Case cases[] = {
        {"missing file", "", "could not be opened", true},
        {"not JSON", "{ nope", "is not valid JSON", true},
        {"not an object", "[1, 2]", "must hold one JSON object", true},
        {"wrong row count", R"({"layerCollisionMatrix": ["1"]})", "must be an array of 32 rows", true},
        {"bad row keeps the others", shortRow, "row 8 must be 32 characters", false},
        {"trigger setting not a bool", R"({"queriesHitTriggers": 1})", "must be true or false", true},
    };
    for (const Case& c : cases) {
        // Each case gets a file named after it, so none reads what an earlier one wrote. The check
        // after the loop loads one of these files again by its name.
        const auto path = dir / (std::string(c.what) + ".json");
        if (!c.text.empty()) WriteFile(path, c.text);
        // A new capture for each case, so a message logged by an earlier case cannot satisfy this
        // one.
        LogCapture log;
        const PhysicsSettings settings = PhysicsSettings::LoadFile(path);
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, c.logged)) << c.what;
        EXPECT_TRUE(log.ContainsFragment(LogLevel::Error, path.filename().string()))
            << c.what << ": names the file";
        EXPECT_EQ(settings.Collides(PIECES, GROUND), c.piecesHitGround) << c.what;
        EXPECT_FALSE(settings.QueriesHitTriggers) << c.what;
    }
    // In the bad-row case layer 9 still says it does not meet layer 8: only
    // both entries together make a pair collide, and the mismatch is reported.
    LogCapture log;
    // Only the log matters here, so the settings are dropped. Row 8 falls back to colliding while
    // row 9 still says no, which is the mismatch reported.
    PhysicsSettings::LoadFile(dir / "bad row keeps the others.json");
    EXPECT_TRUE(log.ContainsFragment(LogLevel::Warning, "layers 8 and 9 disagree"));
}

TEST_F(LayerMatrix, LayersThatDoNotCollidePassThroughEachOther) {
    GameObject& ground = Box("Ground", {0, 0, 0}, {10, 1, 1});
    ground.SetLayer(GROUND);
    RigidBody& piece = BodyBox("Piece", {-2, 2, 0}, {0.5f, 0.5f, 0.5f});
    piece.GetGameObject().SetLayer(PIECES);
    auto& pieceLog = piece.GetGameObject().AddComponent<ContactRecorder>();
    RigidBody& box = BodyBox("Box", {2, 2, 0}, {0.5f, 0.5f, 0.5f});
    Steps(100);
    EXPECT_LT(piece.GetTransform().Position().y, -2.0f);
    EXPECT_TRUE(pieceLog.collisions.empty());
    // The top of the ground is at 0.5 and the box is 0.25 from centre to edge, so it rests at
    // 0.75. It shows that the ground does stop layers the matrix lets collide with it.
    EXPECT_NEAR(box.GetTransform().Position().y, 0.75f, 0.02f);

    // A layer change at run time refilters at once: the resting box drops through.
    box.GetGameObject().SetLayer(PIECES);
    Steps(50);
    // A centre below 0 is lower than the middle of the ground, which a box still held by it could
    // not reach.
    EXPECT_LT(box.GetTransform().Position().y, 0.0f);
}

TEST_F(LayerMatrix, TriggersFollowTheMatrixToo) {
    GameObject& zone = Box("Zone", {0, 0, 0}, {4, 1, 1}, true);
    zone.SetLayer(GROUND);
    auto& zoneLog = zone.AddComponent<ContactRecorder>();
    BodyBox("Piece", {-1, 2, 0}, {0.5f, 0.5f, 0.5f}).GetGameObject().SetLayer(PIECES);
    RigidBody& other = BodyBox("Other", {1, 2, 0}, {0.5f, 0.5f, 0.5f});
    Steps(60);
    // Both boxes fall through the zone, which spans x = -2 to 2, but only the one on layer 0 may
    // be recorded. The count is asserted first because the next line reads element 0.
    ASSERT_EQ(zoneLog.triggers.size(), 1u);
    EXPECT_EQ(zoneLog.triggers[0].other, &ColliderOf(other.GetGameObject()));
}
