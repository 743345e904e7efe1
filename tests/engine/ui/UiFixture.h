#pragma once
// A running engine with a 540×960 screen, a main camera 10 units in front of
// the z = 0 plane, a UiSystem and a root canvas; helpers to add UI elements
// and to play pointer samples frame by frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/EngineStack.h"
#include "engine/core/Engine.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/ui/Ui.h"

namespace engine::test {

/// Logs every pointer event it receives as "<object>.<Event>".
class EventRecorder : public Component,
                      public PointerEnterHandler,
                      public PointerExitHandler,
                      public PointerDownHandler,
                      public DragHandler,
                      public PointerUpHandler,
                      public PointerClickHandler {
    ENGINE_COMPONENT(EventRecorder)
public:
    std::vector<std::string>* log = nullptr;
    std::vector<PointerEventData> events;

    void OnPointerEnter(const PointerEventData& e) override { Record("Enter", e); }
    void OnPointerExit(const PointerEventData& e) override { Record("Exit", e); }
    void OnPointerDown(const PointerEventData& e) override { Record("Down", e); }
    void OnDrag(const PointerEventData& e) override { Record("Drag", e); }
    void OnPointerUp(const PointerEventData& e) override { Record("Up", e); }
    void OnPointerClick(const PointerEventData& e) override { Record("Click", e); }

private:
    void Record(const char* what, const PointerEventData& e) {
        events.push_back(e);
        if (log) log->push_back(GetGameObject().Name() + "." + what);
    }
};

class UiFixture : public ::testing::Test {
protected:
    static constexpr float FRAME = 1.0f / 60.0f;

    UiFixture() {
        GameObject& cameraObject = engine.CreateGameObject("Main Camera");
        cameraObject.SetTag(Camera::MAIN_CAMERA_TAG);
        cameraObject.GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
        camera = &cameraObject.AddComponent<Camera>();
        canvasObject = &engine.CreateGameObject("Canvas");
        canvas = &canvasObject->AddComponent<Canvas>();
    }

    /// An element anchored at a point of its parent, `size` canvas units.
    GameObject& Element(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 size,
                        glm::vec2 offset = {0, 0}) {
        GameObject& object = engine.CreateGameObject(name, &(parent ? parent : canvasObject)->GetTransform());
        auto& layout = object.AddComponent<RectTransform>();
        layout.SetAnchors(anchor, anchor);
        layout.SetSizeDelta(size);
        layout.SetAnchoredPosition(offset);
        return object;
    }
    /// An element with an Image (a raycast target) and an EventRecorder.
    GameObject& Target(const std::string& name, GameObject* parent, glm::vec2 anchor, glm::vec2 size,
                       glm::vec2 offset = {0, 0}) {
        GameObject& object = Element(name, parent, anchor, size, offset);
        object.AddComponent<Image>();
        object.AddComponent<EventRecorder>().log = &log;
        return object;
    }

    /// Queues the samples, then runs one frame.
    void Frame(std::vector<PointerSample> samples = {}) {
        for (const PointerSample& s : samples) ui.QueuePointer(s);
        engine.Frame(FRAME);
    }
    static PointerSample Down(glm::vec2 p) { return {PointerPhase::Down, p}; }
    static PointerSample Move(glm::vec2 p) { return {PointerPhase::Move, p}; }
    static PointerSample Up(glm::vec2 p) { return {PointerPhase::Up, p}; }

    EngineStack stack{{.ScreenSize = glm::ivec2(540, 960), .Ui = true}};
    Engine& engine = stack.GetEngine();
    UiSystem& ui = stack.Ui();
    Camera* camera = nullptr;
    GameObject* canvasObject = nullptr;
    Canvas* canvas = nullptr;
    std::vector<std::string> log;
};

}  // namespace engine::test
