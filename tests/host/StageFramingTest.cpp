// Every shipped stage on every screen shape: the main camera shows the whole
// play area, clear of the level label, the buttons and the banner strip, and
// fills the free room as far as the aspect allows. The screen size changes
// between frames of one run, as a window being resized does.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "common/AssetRoot.h"
#include "common/TempDir.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/store/Prefs.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiLayout.h"
#include "game/core/PlayArea.h"
#include "game/core/StageManager.h"
#include "host/GameHost.h"
#include "host/RunInputs.h"

namespace host {
namespace {

using engine::test::AssetsDir;

// Reads each id from a file name, so a newly shipped stage is tested without an edit here. The
// stem drops the extension: a file whose stem is "Stage_12" yields 12.
std::vector<int> ShippedStageIds() {
    std::vector<int> ids;
    for (const auto& entry : std::filesystem::directory_iterator(AssetsDir() / "templates" / "Stages")) {
        const std::string name = entry.path().stem().string();
        // rfind with position 0 can match only at the start of the name, so other files are passed
        // over. The 6 is the length of the prefix; std::stoi throws if no digits follow it.
        if (name.rfind("Stage_", 0) == 0) ids.push_back(std::stoi(name.substr(6)));
    }
    // Directory iteration has no specified order. Sorting the numbers keeps the run order stable
    // and puts 2 before 10.
    std::sort(ids.begin(), ids.end());
    return ids;
}

// The comparisons are strict, so rectangles that merely share an edge do not overlap: x ranges
// 0–10 and 10–20 fail on 10 < 10.
bool Overlap(const engine::UiRect& a, const engine::UiRect& b) {
    return a.Min.x < b.Max.x && b.Min.x < a.Max.x && a.Min.y < b.Max.y && b.Min.y < a.Max.y;
}

TEST(StageFraming, EveryStageFitsEveryScreenShapeClearOfTheUi) {
    const std::vector<int> ids = ShippedStageIds();
    // With no ids the loop below would run zero times and the test would pass without checking
    // anything.
    ASSERT_FALSE(ids.empty());
    const std::vector<glm::ivec2> shapes{{540, 1200}, {540, 960}, {768, 1024}, {960, 540}};
    for (int id : ids) {
        SCOPED_TRACE("stage " + std::to_string(id));
        // Declared before the host, so it is destroyed after it and the data directory outlasts
        // its user.
        engine::test::TempDir dir("zorvell-framing");
        RunOptions options;
        options.Headless = true;
        options.DataDir = dir.Path();
        options.Scene = "GameScene";
        options.Stage = id;
        options.Seconds = 1.0f;
        std::ostringstream errors;
        std::optional<RunInputs> inputs = PrepareRun(options, AssetsDir(), errors);
        ASSERT_TRUE(inputs) << errors.str();
        GameHost host(*inputs, options);
        engine::Engine& engine = host.GetEngine();
        // The scene loads and runs its first frame at 540x1200. The first pass of the shape loop
        // therefore sets the same size again; the first real resize is to 540x960.
        engine::Screen::SetSize(shapes.front());
        engine::Prefs::Current().SetInt("GDPR_OK", 0);
        ASSERT_TRUE(engine.LoadSceneNow("GameScene"));
        engine.Frame(1.0f / 60.0f);

        for (glm::ivec2 shape : shapes) {
            SCOPED_TRACE(std::to_string(shape.x) + "x" + std::to_string(shape.y));
            engine::Screen::SetSize(shape);
            // One frame has to be enough for camera and layout to follow the new size, since
            // everything below is measured right after it.
            engine.Frame(1.0f / 60.0f);
            const glm::vec2 screen(shape);

            const engine::Camera* camera = engine::Camera::Main();
            const zorvell::StageManager* manager = zorvell::StageManager::Singleton.Get();
            ASSERT_TRUE(camera && manager && manager->CurrentStage());
            std::optional<zorvell::PlayArea> area = zorvell::PlayAreaOf(*manager->CurrentStage());
            ASSERT_TRUE(area);

            // Starts inside out, with Min at the far corner and Max at zero, so the corners pull
            // both into place. A corner at x = -20 still moves Min.x off the screen and is caught
            // below.
            engine::UiRect projected{screen, glm::vec2(0.0f)};
            for (glm::vec2 corner : {area->Min, area->Max, glm::vec2(area->Min.x, area->Max.y),
                                     glm::vec2(area->Max.x, area->Min.y)}) {
                const glm::vec3 p = camera->WorldToScreenPoint(glm::vec3(corner, 0.0f));
                // The depth must be positive before x and y are used, as a point behind the camera
                // has no meaningful place on the screen.
                ASSERT_GT(p.z, 0.0f);
                projected.Min = glm::min(projected.Min, glm::vec2(p));
                projected.Max = glm::max(projected.Max, glm::vec2(p));
            }
            EXPECT_TRUE(engine::UiRect({0.0f, 0.0f}, screen).Contains(projected.Min) &&
                        engine::UiRect({0.0f, 0.0f}, screen).Contains(projected.Max))
                << projected.Min.x << "," << projected.Min.y << " .. " << projected.Max.x << ","
                << projected.Max.y;

            // The UI that stays on screen during play, shown or not yet shown.
            engine::UiRect free{{0.0f, 0.0f}, screen};
            for (const char* name : {"LevelText", "ResetButton", "SkipButton", "CollectionButton",
                                     "GiftProgress", "BannerArea"}) {
                const engine::GameObject* ui = nullptr;
                // There is no break, so if several objects share the name, the last one found is
                // measured.
                for (engine::RectTransform* rt : engine.FindObjectsOfType<engine::RectTransform>(true))
                    if (rt->GetGameObject().Name() == name) ui = &rt->GetGameObject();
                ASSERT_NE(ui, nullptr) << name;
                const engine::UiRect rect = engine::UiLayout::FrameOf(*ui, screen)->ScreenRect();
                EXPECT_FALSE(Overlap(projected, rect)) << name << " covers the play area";
                // An element centred in the upper half lowers the ceiling of the free room; any
                // other raises its floor. On a 960 high screen, a label at y 880–940 sets Max.y to
                // 880 and a strip at 0–100 sets Min.y to 100, leaving 780. The width is never
                // reduced.
                if (rect.Center().y > screen.y * 0.5f)
                    free.Max.y = std::min(free.Max.y, rect.Min.y);
                else
                    free.Min.y = std::max(free.Min.y, rect.Max.y);
            }
            // Fills the room left by the UI along at least one axis (less the margin).
            const glm::vec2 fill = projected.Size() / free.Size();
            // The larger ratio counts because a fixed aspect can usually fill only one axis. A
            // 500x400 projection in 540x780 of free room gives about 0.93 and 0.51, and passes.
            EXPECT_GT(std::max(fill.x, fill.y), 0.8f) << fill.x << " " << fill.y;
        }
    }
}

}  // namespace
}  // namespace host
