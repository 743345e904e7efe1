// Colour themes: which theme a level gets, what SetColor writes into the
// shared materials, bad authoring, and the themes of the game scene's levels.
#include <gtest/gtest.h>

#include <limits>

#include "engine/log/LogCapture.h"
#include "engine/render/Material.h"
#include "game/cosmetics/ColorThemeSetter.h"
#include "game/cosmetics/GiftFixture.h"
#include "game/cosmetics/SkinFixture.h"

using namespace zorvell;

namespace {

class ColorThemeSetterTest : public test::SkinFixture {
protected:
    // SetColor writes into materials that stay loaded and shared, so without this a theme would
    // carry over into the next test.
    ~ColorThemeSetterTest() override { engine::Material::ClearLoaded(); }

    /// A setter over the four shared materials with `themes` themes; theme t
    /// colours the background (t, 0, 0) and emits (0, t, 0), the door (0, 0, t) …
    ColorThemeSetter& Setter(int themes, int span = 2) {
        nlohmann::json sets = nlohmann::json::array();
        for (int t = 0; t < themes; ++t) {
            // Theme 0 gets 0.1 and theme 3 gets 0.4. No theme uses 0, so a black background is
            // never taken for the first one.
            const float v = static_cast<float>(t + 1) / 10.0f;
            auto pair = [](std::initializer_list<float> c, std::initializer_list<float> e) {
                return nlohmann::json{{"Color", c}, {"Emission", e}};
            };
            sets.push_back({{"Background", pair({v, 0, 0, 1}, {0, v, 0, 1})},
                            {"Door", pair({0, 0, v, 1}, {v, v, 0, 1})},
                            {"DoorKnob", pair({v, 0, v, 1}, {0, v, v, 1})},
                            {"DoorLine", pair({v, v, v, 1}, {0, 0, v, 1})}});
        }
        engine::GameObject& object = Build({{"name", "Themes"},
                                            {"components",
                                             {{{"type", "ColorThemeSetter"},
                                               {"fields",
                                                {{"_colorSets", sets},
                                                 {"_bgMat", "Stage/Background"},
                                                 {"_doorMat", "Characters/Door"},
                                                 {"_doorKnobMat", "Characters/DoorKnob"},
                                                 {"_doorLineMat", "Characters/DoorLine"},
                                                 {"_levelSpan", span}}}}}}});
        return *object.GetComponent<ColorThemeSetter>();
    }
    // Gives the same shared instance the setter writes to, so its changes can be read back. The
    // path must exist, as the loaded pointer is not checked.
    static engine::Material& Mat(const char* path) {
        std::string error;
        return *engine::Material::Load(path, error);
    }
    /// The theme index the background shows (its red channel × 10 − 1).
    static int ShownTheme() { return static_cast<int>(Mat("Stage/Background").Color().r * 10.0f + 0.5f) - 1; }
};

TEST_F(ColorThemeSetterTest, LevelsShareAThemeForTheSpanAndTheListStartsAgainAfterTheLast) {
    ColorThemeSetter& setter = Setter(4);
    struct Case {
        int level, theme;
    };
    // With a span of 2 and four themes the index is (level - 1) / 2, modulo 4: level 5 gives 2,
    // level 9 gives 4 and so 0 again, level 11 gives 5 and so 1.
    for (const Case c :
         {Case{1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 2}, {7, 3}, {8, 3}, {9, 0}, {10, 0}, {11, 1}}) {
        setter.SetColor(c.level);
        EXPECT_EQ(ShownTheme(), c.theme) << "level " << c.level;
    }
    // Level 3 has theme 1, whose value is 0.2. Each colour and emission uses its own mix of
    // channels, so a mix-up between materials or between the two properties would show.
    setter.SetColor(3);
    EXPECT_EQ(Mat("Stage/Background").GetColor("_EmissionColor"), glm::vec4(0, 0.2f, 0, 1));
    EXPECT_EQ(Mat("Characters/Door").Color(), glm::vec4(0, 0, 0.2f, 1));
    EXPECT_EQ(Mat("Characters/Door").GetColor("_EmissionColor"), glm::vec4(0.2f, 0.2f, 0, 1));
    EXPECT_EQ(Mat("Characters/DoorKnob").Color(), glm::vec4(0.2f, 0, 0.2f, 1));
    EXPECT_EQ(Mat("Characters/DoorKnob").GetColor("_EmissionColor"), glm::vec4(0, 0.2f, 0.2f, 1));
    EXPECT_EQ(Mat("Characters/DoorLine").Color(), glm::vec4(0.2f, 0.2f, 0.2f, 1));
    EXPECT_EQ(Mat("Characters/DoorLine").GetColor("_EmissionColor"), glm::vec4(0, 0, 0.2f, 1));

    setter.SetColor(3);  // again: nothing more changes
    EXPECT_EQ(ShownTheme(), 1);
    EXPECT_EQ(Mat("Characters/DoorLine").GetColor("_EmissionColor"), glm::vec4(0, 0, 0.2f, 1));
}

TEST_F(ColorThemeSetterTest, TheFirstFrameSwitchesEmissionOnForBackgroundAndDoorAndColoursTheLevelInPlay) {
    // Switched off beforehand, so a keyword found on after the frame must have been set by the
    // setter. The knob is included to show it is left alone.
    Mat("Stage/Background").DisableKeyword("_EMISSION");
    Mat("Characters/Door").DisableKeyword("_EMISSION");
    Mat("Characters/DoorKnob").DisableKeyword("_EMISSION");
    // The level in play is one more than the cleared count; level 5 with a span of 2 gives theme
    // 2.
    ClearedLevel::SetValue(4);  // level 5 in play
    Setter(4);
    Frames(1);
    EXPECT_TRUE(Mat("Stage/Background").IsKeywordEnabled("_EMISSION"));
    EXPECT_TRUE(Mat("Characters/Door").IsKeywordEnabled("_EMISSION"));
    EXPECT_FALSE(Mat("Characters/DoorKnob").IsKeywordEnabled("_EMISSION")) << "left as authored";
    EXPECT_EQ(ShownTheme(), 2);
}

TEST_F(ColorThemeSetterTest, BadSpansLevelsAndEmptyListsStayInRange) {
    // A span of 0 would mean a division by zero if it were used as it is. Counted as 1, each level
    // moves on by one theme, and level 4 is back at theme 0.
    ColorThemeSetter& zeroSpan = Setter(3, 0);
    for (int level : {1, 2, 3, 4})
        EXPECT_EQ(zeroSpan.ThemeIndex(level), (level - 1) % 3) << "a span below 1 counts as 1";
    ColorThemeSetter& setter = Setter(4);
    struct Case {
        int level, theme;
    };
    // Levels below 1 count backwards from the end of the list: level 0 gives -1 after rounding
    // down, which wraps to 3, and level -2 gives -2, which wraps to 2. For the smallest int, level
    // - 1 no longer fits in an int, yet the index must still be 3.
    for (const Case c : {Case{0, 3},
                         {-1, 3},
                         {-2, 2},
                         {std::numeric_limits<int>::min(), 3},
                         {std::numeric_limits<int>::max(), 3}})
        EXPECT_EQ(setter.ThemeIndex(c.level), c.theme) << "level " << c.level;

    // Puts a known theme, index 1, on the materials, so that any write by the empty setter would
    // be seen.
    setter.SetColor(3);
    ColorThemeSetter& empty = Setter(0);
    engine::LogCapture emptyLog;
    empty.SetColor(1);
    EXPECT_EQ(ShownTheme(), 1) << "an empty list changes nothing";
    EXPECT_TRUE(emptyLog.ContainsFragment(engine::LogLevel::Error, "_colorSets is empty"));
}

class GameSceneThemeTest : public test::GiftFixture {};

TEST_F(GameSceneThemeTest, LevelsOneThreeAndFiveLoadWithDifferentBackgrounds) {
    std::vector<glm::vec4> backgrounds;
    // These are cleared counts, so the levels in play are 1, 2, 3 and 5, stored at indices 0 to 3.
    for (int cleared : {0, 1, 2, 4}) {
        RestartAt(cleared);
        std::string error;
        // The colour is copied out at once, because the material is shared and the next restart
        // may write over it.
        backgrounds.push_back(engine::Material::Load("Stage/Background", error)->Color());
    }
    EXPECT_EQ(backgrounds[0], backgrounds[1]) << "levels 1 and 2 share a theme";
    EXPECT_NE(backgrounds[0], backgrounds[2]);
    EXPECT_NE(backgrounds[0], backgrounds[3]);
    EXPECT_NE(backgrounds[2], backgrounds[3]);
    // The themes were written into shared materials here too, so they are dropped before another
    // test loads them.
    engine::Material::ClearLoaded();
}

}  // namespace
