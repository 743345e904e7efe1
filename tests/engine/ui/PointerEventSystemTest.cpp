// Pointer routing: who receives enter, exit, down, drag, up and click, how
// moves merge, and the world positions the events carry.
//
// Screen 540×960 (canvas scale 0.5). The swipe area covers the screen; the
// button sits over it at screen x 170–370, y 190–290.
#include <gtest/gtest.h>

#include "UiFixture.h"

using namespace engine;
using namespace engine::test;

namespace {

using Log = std::vector<std::string>;

// Adds a recorder to its own object while the down event is still being delivered there, so the
// set of handlers grows during the dispatch. The new recorder writes to the same log, where
// repeated entries show how many recorders heard an event.
class RecorderSpawner : public Component, public PointerDownHandler {
    ENGINE_COMPONENT(RecorderSpawner)
public:
    // Has to be set before the first press, since it is handed on to every recorder added.
    std::vector<std::string>* log = nullptr;
    void OnPointerDown(const PointerEventData&) override {
        GetGameObject().AddComponent<EventRecorder>().log = log;
    }
};

// Destroys its own object from inside the down event, which leaves the pointer system with a press
// whose target is gone.
class Destroyer : public Component, public PointerDownHandler {
    ENGINE_COMPONENT(Destroyer)
public:
    void OnPointerDown(const PointerEventData&) override { Engine::Destroy(GetGameObject()); }
};

// The area is created before the button and so lies below it: the button wins wherever both are
// hit. Every recorder appends to the fixture's log, so a test can check the order of events across
// objects.
class PointerEventSystemTest : public UiFixture {
protected:
    PointerEventSystemTest() {
        area = &Target("Area", nullptr, {0.5f, 0.5f}, {0, 0});
        // The zero size given above is replaced by a stretch without margins, which covers the
        // whole canvas.
        area->GetComponent<RectTransform>()->Stretch();
        area->GetComponent<Image>()->SetColor({1, 1, 1, 0});  // invisible, still hit
        button = &Target("Button", nullptr, {0.5f, 0.25f}, {400, 200});
        engine.Frame(FRAME);  // first-frame calls
    }
    // The object must carry an EventRecorder, as the pointer is dereferenced unchecked.
    EventRecorder& Events(GameObject* object) { return *object->GetComponent<EventRecorder>(); }

    static constexpr glm::vec2 ON_AREA{100, 700};
    static constexpr glm::vec2 ON_BUTTON{270, 240};

    GameObject* area = nullptr;
    GameObject* button = nullptr;
};

// The area also lies under this point but must stay silent. The release ends the touch, so the
// exit follows the click although the pointer has not moved.
TEST_F(PointerEventSystemTest, TapGoesToTheTopmostElementOnly) {
    Frame({Down(ON_BUTTON)});
    Frame({Up(ON_BUTTON)});
    EXPECT_EQ(log, (Log{"Button.Enter", "Button.Down", "Button.Up", "Button.Click", "Button.Exit"}));
}

TEST_F(PointerEventSystemTest, TouchThatBeginsSendsEnterThenDownInItsFrame) {
    Frame({Down(ON_AREA)});
    EXPECT_EQ(log, (Log{"Area.Enter", "Area.Down"}));
    EXPECT_TRUE(ui.Pointer().IsPressed());
    EXPECT_EQ(ui.Pointer().PressTarget(), area);
}

// Enter and exit follow the element under the pointer and come before the drag of the same frame,
// while the drag stays with the pressed area. The click needs only the release to be over the
// pressed element, so the detour over the button does not cancel it.
TEST_F(PointerEventSystemTest, ScriptedSwipeAcrossTheButtonAndBack) {
    Frame({Down(ON_AREA)});
    Frame({Move({200, 500})});
    Frame({Move(ON_BUTTON)});   // onto the button: the area is left, the drag still goes to it
    Frame({Move({100, 100})});  // back onto the area
    Frame({Up({100, 100})});
    EXPECT_EQ(log, (Log{"Area.Enter", "Area.Down",                 //
                        "Area.Drag",                               //
                        "Area.Exit", "Button.Enter", "Area.Drag",  //
                        "Button.Exit", "Area.Enter", "Area.Drag",  //
                        "Area.Up", "Area.Click", "Area.Exit"}));
    const auto& drags = Events(area).events;
    // Up, click and exit were recorded after it, so the third drag is the fourth event from the
    // end.
    const PointerEventData& last = drags[drags.size() - 4];  // the third drag
    EXPECT_EQ(last.PreviousPosition, ON_BUTTON);
    EXPECT_EQ(last.Position, glm::vec2(100, 100));
    EXPECT_EQ(last.Delta, glm::vec2(100, 100) - ON_BUTTON);
    EXPECT_EQ(last.PressPosition, ON_AREA);
    EXPECT_EQ(last.Hit.Get(), area);
}

TEST_F(PointerEventSystemTest, MovesOfOneFrameMergeIntoOneDrag) {
    Frame({Down(ON_AREA)});
    log.clear();
    Frame({Move({110, 700}), Move({120, 690}), Move({130, 680}), Move({140, 670})});
    EXPECT_EQ(log, (Log{"Area.Drag"}));
    const PointerEventData& drag = Events(area).events.back();
    // The merged drag spans the whole frame, from the last position of the previous frame to the
    // final move, (100, 700) to (140, 670).
    EXPECT_EQ(drag.PreviousPosition, ON_AREA);
    EXPECT_EQ(drag.Position, glm::vec2(140, 670));

    Frame({Move({140, 670})});  // no movement: no drag
    Frame();                    // nothing queued: nothing
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(PointerEventSystemTest, SamplesOfOneFrameKeepTheirOrderAroundMergedMoves) {
    // Only neighbouring moves merge; a down or an up closes the run. The up at x 160 extends the
    // pending drag before it releases, and the second down then starts a new touch on the button.
    Frame({Down(ON_AREA), Move({120, 700}), Move({140, 700}), Up({160, 700}), Down(ON_BUTTON)});
    EXPECT_EQ(log, (Log{"Area.Enter", "Area.Down", "Area.Drag", "Area.Up", "Area.Click", "Area.Exit",
                        "Button.Enter", "Button.Down"}));
    const auto& drags = Events(area).events;
    // Index 2 follows the area's enter and down.
    EXPECT_EQ(drags[2].Position, glm::vec2(160, 700));  // the moves and the up's own position: one drag
    EXPECT_EQ(drags[2].PreviousPosition, ON_AREA);
}

TEST_F(PointerEventSystemTest, DragAndUpStayWithThePressedElementAndReleaseElsewhereDoesNotClick) {
    Frame({Down(ON_BUTTON)});
    Frame({Move(ON_AREA)});
    // The button gets the up because it was pressed, but no click, as the release is over the
    // area. The area hears only enter and exit, since the press did not begin on it.
    Frame({Up(ON_AREA)});
    EXPECT_EQ(log, (Log{"Button.Enter", "Button.Down", "Button.Exit", "Area.Enter", "Button.Drag",
                        "Button.Up", "Area.Exit"}));
}

TEST_F(PointerEventSystemTest, HandlersAreFoundFromTheHitElementUp) {
    // A label with its own raycast target inside the button: the button
    // receives down, up and click; enter reaches the label first, then the button.
    GameObject& label = Element("Label", button, {0.5f, 0.5f}, {200, 100});
    // As a raycast target the label takes the hit in place of the button. It has no handlers, so
    // the events go up to its parent.
    label.AddComponent<Text>().SetRaycastTarget(true);
    Frame({Down(ON_BUTTON)});
    Frame({Up(ON_BUTTON)});
    EXPECT_EQ(log, (Log{"Button.Enter", "Button.Down", "Button.Up", "Button.Click", "Button.Exit"}));
    // The event still names the element that was hit, not the one that handles it.
    EXPECT_EQ(Events(button).events.front().Hit.Get(), &label);
}

TEST_F(PointerEventSystemTest, WhatDoesNotTakePointerEvents) {
    struct Case {
        const char* name;
        void (*setup)(GameObject& cover);
    };
    // The cover is 500×500 pixels around the tapped point and is created after the button, so it
    // would take the tap if its setup did not remove it from the raycast.
    const Case cases[] = {
        {"raycast target off", [](GameObject& c) { c.GetComponent<Image>()->SetRaycastTarget(false); }},
        {"graphic disabled", [](GameObject& c) { c.GetComponent<Image>()->SetEnabled(false); }},
        {"object inactive", [](GameObject& c) { c.SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& cover = Element("Cover", nullptr, {0.5f, 0.25f}, {1000, 1000});
        cover.AddComponent<Image>();
        c.setup(cover);
        log.clear();
        Frame({Down(ON_BUTTON), Up(ON_BUTTON)});
        EXPECT_EQ(log, (Log{"Button.Enter", "Button.Down", "Button.Up", "Button.Click", "Button.Exit"}));
        // Removed so that the next case is tested with its own cover alone.
        Engine::Destroy(cover);
    }
}

TEST_F(PointerEventSystemTest, DisabledOrNotYetStartedHandlersGetNothing) {
    Events(button).SetEnabled(false);
    Frame({Down(ON_BUTTON), Up(ON_BUTTON)});
    EXPECT_TRUE(log.empty());
    Events(button).SetEnabled(true);

    // Each down adds one more recorder to the button: it hears nothing before its first frame.
    button->AddComponent<RecorderSpawner>().log = &log;
    // The spawner needs a first frame of its own before it can hear the down.
    engine.Frame(FRAME);
    // The down adds a second recorder, but the up comes in the same frame, before that recorder
    // has started, so each event is logged once.
    Frame({Down(ON_BUTTON), Up(ON_BUTTON)});
    EXPECT_EQ(log, (Log{"Button.Enter", "Button.Down", "Button.Up", "Button.Click", "Button.Exit"}));
    log.clear();
    // The second recorder has started by now and doubles each entry. The third one, added by this
    // down, is still silent.
    Frame({Down(ON_BUTTON), Up(ON_BUTTON)});
    EXPECT_EQ(log, (Log{"Button.Enter", "Button.Enter", "Button.Down", "Button.Down", "Button.Up",
                        "Button.Up", "Button.Click", "Button.Click", "Button.Exit", "Button.Exit"}));
}

TEST_F(PointerEventSystemTest, MouseHoversWithoutPressing) {
    // With false as the last field the pointer hovers without a press and stays over the element
    // after a release, unlike a touch, which exits when it ends.
    auto mouse = [](PointerPhase phase, glm::vec2 p) { return PointerSample{phase, p, false}; };
    Frame({mouse(PointerPhase::Move, ON_AREA)});
    Frame({mouse(PointerPhase::Move, ON_BUTTON)});
    EXPECT_EQ(log, (Log{"Area.Enter", "Area.Exit", "Button.Enter"}));
    log.clear();
    Frame({mouse(PointerPhase::Down, ON_BUTTON)});
    Frame({mouse(PointerPhase::Up, ON_BUTTON)});
    Frame({mouse(PointerPhase::Move, {271, 241})});  // still over the button: nothing
    EXPECT_EQ(log, (Log{"Button.Down", "Button.Up", "Button.Click"}));
}

TEST_F(PointerEventSystemTest, APanelOpeningUnderAStillPointerTakesTheHover) {
    Frame({Down(ON_AREA)});
    // Covers the whole screen and is created last, so it lies over both the area and the button.
    GameObject& panel = Target("Panel", nullptr, {0.5f, 0.5f}, {1080, 1920});
    Frame();  // the pointer has not moved; what lies under it has
    // A second empty frame shows that the change of hover is reported once, not again in each
    // frame.
    Frame();
    EXPECT_EQ(log, (Log{"Area.Enter", "Area.Down", "Area.Exit", "Panel.Enter"}));
    (void)panel;
}

TEST_F(PointerEventSystemTest, HigherSortOrderCanvasIsOnTop) {
    GameObject& overlayCanvas = engine.CreateGameObject("Overlay");
    overlayCanvas.AddComponent<Canvas>().SetSortOrder(-1);  // created later, drawn earlier
    Target("Below", &overlayCanvas, {0.5f, 0.25f}, {400, 200});
    engine.Frame(FRAME);
    EXPECT_EQ(ui.Raycast(ON_BUTTON), button);
    // Now -2 against -1, so the overlay canvas is on top and its element hides the button.
    canvas->SetSortOrder(-2);
    EXPECT_EQ(ui.Raycast(ON_BUTTON)->Name(), "Below");
    // The upper canvas has nothing at this point, so the ray goes on to the canvas below it.
    EXPECT_EQ(ui.Raycast({5, 5}), area);
    canvas->SetEnabled(false);
    EXPECT_EQ(ui.Raycast({5, 5}), nullptr);
}

TEST_F(PointerEventSystemTest, WorldPositionIsWhereTheRayMeetsTheElementsPlane) {
    const glm::vec3 point{1.5f, 2.0f, 0.0f};
    // A known world point is projected to the screen and pressed there, so the event has to lead
    // back to the same point. It has z 0 because the area's own plane is expected there.
    const glm::vec3 screen = camera->WorldToScreenPoint(point);
    Frame({Down({screen.x, screen.y})});
    const PointerEventData& down = Events(area).events.back();
    ASSERT_TRUE(down.HasWorldPosition);
    EXPECT_NEAR(down.WorldPosition.x, point.x, 1e-3f);
    EXPECT_NEAR(down.WorldPosition.y, point.y, 1e-3f);
    EXPECT_NEAR(down.WorldPosition.z, 0.0f, 1e-4f);

    // A plane of its own, two units towards the camera: same screen point, nearer world point.
    area->AddComponent<PointerPlane>().SetPlane({0, 0, -2}, {0, 0, 1});
    // The 40 pixels make sure that a drag is sent, as a move without a change of position sends
    // none.
    Frame({Move({screen.x + 40, screen.y})});
    const PointerEventData& drag = Events(area).events.back();
    ASSERT_TRUE(drag.HasWorldPosition);
    EXPECT_NEAR(drag.WorldPosition.z, -2.0f, 1e-4f);
    // Projecting the result back must give the pointer's position again, which proves that the
    // point lies on the same ray and not merely at the right depth.
    const glm::vec3 back = camera->WorldToScreenPoint(drag.WorldPosition);
    EXPECT_NEAR(back.x, screen.x + 40, 1e-2f);
    EXPECT_NEAR(back.y, screen.y, 1e-2f);

    camera->SetEnabled(false);  // no main camera: screen positions only
    Frame({Move({screen.x, screen.y})});
    EXPECT_FALSE(Events(area).events.back().HasWorldPosition);
}

// The button's recorder still logs the down, but no exit, drag or up follows for the destroyed
// object. The area, now uncovered, gets the hover on the next move and the exit at the release,
// but no up or click, because the press did not begin on it.
TEST_F(PointerEventSystemTest, AHandlerThatDestroysThePressedObjectEndsThePressQuietly) {
    button->AddComponent<Destroyer>();
    engine.Frame(FRAME);
    Frame({Down(ON_BUTTON)});
    Frame({Move({280, 250})});
    Frame({Up({280, 250})});
    EXPECT_EQ(log, (Log{"Button.Enter", "Button.Down", "Area.Enter", "Area.Exit"}));
}

}  // namespace
