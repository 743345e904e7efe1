// Cost of the UI per frame on a game-sized screen: drawing it, and the input
// pass of a pressed pointer that drags once per frame (hit test, hover, drag).
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawList.h"
#include "engine/render/Screen.h"
#include "engine/ui/Ui.h"

using namespace engine;

namespace {

// Counts the drag events delivered to the swipe area, so the input benchmark ends in a value it
// can read back.
class Swipe : public Component, public DragHandler {
    ENGINE_COMPONENT(Swipe)
public:
    int drags = 0;
    void OnDrag(const PointerEventData&) override { ++drags; }
};

// Creates a child of `parent` and passes the same point as both anchors, which leaves `size` to
// set the extent. The object is returned so that callers can chain their components onto it.
GameObject& Add(Engine& engine, GameObject& parent, const std::string& name, glm::vec2 anchor,
                glm::vec2 size) {
    GameObject& object = engine.CreateGameObject(name, &parent.GetTransform());
    auto& layout = object.AddComponent<RectTransform>();
    layout.SetAnchors(anchor, anchor);
    layout.SetSizeDelta(size);
    return object;
}

/// A play screen: swipe area, level label, three buttons, a five-part gift
/// bar, and a collection page of twelve slots with icons, outlines and lock
/// covers (about 50 graphics with the page open).
struct PlayScreen {
    Engine engine;
    // Declared after `engine` because it is built from it; members are destroyed in reverse order,
    // so the UI goes before the engine it refers to.
    UiSystem ui{engine};
    // Set by the constructor and not owned here; the component lives on an object of `engine`.
    Swipe* swipe = nullptr;
    GameObject* page = nullptr;

    PlayScreen() {
        // Comes before the objects are built; the benchmarks read the same size back for the draw
        // list and the pointer pass.
        Screen::SetSize({1080, 1920});
        GameObject& cameraObject = engine.CreateGameObject("Main Camera");
        cameraObject.SetTag(Camera::MAIN_CAMERA_TAG);
        cameraObject.GetTransform().SetPosition({0, 0, -10});
        cameraObject.AddComponent<Camera>();
        GameObject& canvas = engine.CreateGameObject("Canvas");
        canvas.AddComponent<Canvas>();

        // The zero size is passed on purpose: the Stretch call below gives the area its extent,
        // and the image's alpha of 0 leaves it without visible colour.
        GameObject& area = Add(engine, canvas, "SwipeArea", {0.5f, 0.5f}, {0, 0});
        area.GetComponent<RectTransform>()->Stretch();
        area.AddComponent<Image>().SetColor({1, 1, 1, 0});
        swipe = &area.AddComponent<Swipe>();

        auto& level = Add(engine, canvas, "Level", {0.5f, 0.92f}, {600, 120}).AddComponent<Text>();
        level.SetText("Level 12");
        level.SetFontSize(80);
        // The x anchors come out as 0.2, 0.5 and 0.8.
        for (int i = 0; i < 3; ++i) {
            GameObject& button =
                Add(engine, canvas, "Button" + std::to_string(i), {0.2f + 0.3f * i, 0.08f}, {280, 140});
            button.AddComponent<Image>().SetSprite(BuiltInSprite(Sprite::ROUNDED));
            button.AddComponent<Button>();
            auto& label = Add(engine, button, "Label", {0.5f, 0.5f}, {260, 120}).AddComponent<Text>();
            label.SetText("Next");
            label.GetGameObject().AddComponent<Outline>();
        }
        for (int i = 0; i < 5; ++i)
            Add(engine, canvas, "Part" + std::to_string(i), {0.3f + 0.1f * i, 0.85f}, {90, 40})
                .AddComponent<Image>()
                .SetSprite(BuiltInSprite(Sprite::PILL));
        page = &Add(engine, canvas, "Page", {0.5f, 0.5f}, {900, 1200});
        page->AddComponent<Image>().SetSprite(BuiltInSprite(Sprite::ROUNDED));
        for (int i = 0; i < 12; ++i) {
            // Three columns and four rows, filled from the top left. Slot 7 is column 7 % 3 = 1
            // and row 7 / 3 = 2, so its anchor is (0.5, 0.39).
            GameObject& slot = Add(engine, *page, "Slot" + std::to_string(i),
                                   {0.2f + 0.3f * (i % 3), 0.85f - 0.23f * (i / 3)}, {240, 240});
            slot.AddComponent<Image>().SetSprite(BuiltInSprite(Sprite::ROUNDED_SMALL));
            // The other eleven slots carry a disabled outline.
            slot.AddComponent<Outline>().SetEnabled(i == 0);
            slot.AddComponent<Button>();
            Add(engine, slot, "Icon", {0.5f, 0.5f}, {180, 180})
                .AddComponent<Image>()
                .SetSprite(BuiltInSprite(Sprite::CIRCLE));
            Add(engine, slot, "Lock", {0.5f, 0.5f}, {240, 240})
                .AddComponent<Image>()
                .SetColor({0, 0, 0, 0.5f});
        }
        page->SetActive(false);  // the collection is usually closed; drawn open in its own case
        // Runs one frame here, so first-frame work on the active objects is done before a
        // benchmark starts its loop.
        engine.Frame(1.0f / 60.0f);
    }
};

void BM_DrawPlayScreen(benchmark::State& state) {
    PlayScreen screen;
    DrawList list(Screen::Size());
    for (auto _ : state) {
        // The list is reused between iterations. Without the clear, vertices would pile up and
        // each draw would cost more than the last.
        list.Clear();
        screen.ui.Draw(list);
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    // Because of the clear in the loop, this is the vertex count of the last draw and not a sum
    // over the iterations.
    state.counters["vertices"] = static_cast<double>(list.Vertices().size());
}
BENCHMARK(BM_DrawPlayScreen);

void BM_DrawWithCollectionOpen(benchmark::State& state) {
    PlayScreen screen;
    // No engine frame follows the activation, so the first Draw in the loop is also the first to
    // meet the open page.
    screen.page->SetActive(true);
    DrawList list(Screen::Size());
    for (auto _ : state) {
        list.Clear();
        screen.ui.Draw(list);
        benchmark::DoNotOptimize(list.Vertices().data());
    }
    state.counters["vertices"] = static_cast<double>(list.Vertices().size());
}
BENCHMARK(BM_DrawWithCollectionOpen);

void BM_InputPassWithOneDrag(benchmark::State& state) {
    PlayScreen screen;
    PointerEventSystem& pointer = screen.ui.Pointer();
    // The press is processed before the loop and no release is ever queued, so the moves in the
    // loop belong to a pointer that is already down.
    pointer.Queue({PointerPhase::Down, {300, 900}});
    pointer.Process(screen.engine, glm::vec2(Screen::Size()));
    float x = 300.0f;
    for (auto _ : state) {
        // Sweeps right in steps of 7: the first pass uses 307, and after 804 the next pass starts
        // again at 300.
        x = x > 800.0f ? 300.0f : x + 7.0f;
        pointer.Queue({PointerPhase::Move, {x, 900}});
        // Both moves wait for the single Process call. They alternate between y 900 and 905, so
        // consecutive positions differ even when x jumps back.
        pointer.Queue({PointerPhase::Move, {x + 3.0f, 905}});
        pointer.Process(screen.engine, glm::vec2(Screen::Size()));
    }
    benchmark::DoNotOptimize(screen.swipe->drags);
}
BENCHMARK(BM_InputPassWithOneDrag);

}  // namespace

BENCHMARK_MAIN();
