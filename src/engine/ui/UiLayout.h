#pragma once
// Walks the UI trees of the loaded scenes and places their objects on the
// screen. Drawing, pointer hit tests and element look-ups all go through
// here, so they agree on what is shown where.
//
// Drawing order: root canvases by ascending sort order (equal: scene order),
// then each tree pre-order in child order; an object's components in order.
// Inactive objects and objects under a disabled Canvas are skipped with their
// children. The walk must not change the trees it visits. A walk can be kept
// to one tier (SystemOverlay.h): the ordinary canvases or the system ones.

#include <functional>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/ui/SystemOverlay.h"
#include "engine/ui/UiFrame.h"

namespace engine {

class Canvas;
class Engine;
class GameObject;

class UiLayout {
public:
    /// Root canvases of `tier` that are active and enabled, in drawing order.
    static std::vector<Canvas*> RootCanvases(const Engine& engine, UiTier tier = UiTier::All);
    /// The frame of `child` inside its parent's frame `parent`.
    static UiFrame ChildFrame(const UiFrame& parent, const GameObject& child);
    /// The outermost Canvas on or above `object`, or null.
    static Canvas* RootCanvasOf(const GameObject& object);
    /// The frame of an object of a UI tree for a screen of `screen` pixels;
    /// nothing when no Canvas sits on or above it.
    static std::optional<UiFrame> FrameOf(const GameObject& object, const glm::vec2& screen);
    /// True when the object is drawn: active, under an active, enabled root
    /// canvas, and no disabled Canvas on the way.
    static bool IsShown(const GameObject& object);
    /// Visits the tree of one root canvas (shown objects, drawing order) with their frames.
    static void WalkCanvas(Canvas& canvas, const glm::vec2& screen,
                           const std::function<void(GameObject&, const UiFrame&)>& visit);
    /// Visits every shown UI object of `tier` in drawing order with its frame.
    static void Walk(const Engine& engine, const glm::vec2& screen,
                     const std::function<void(GameObject&, const UiFrame&)>& visit,
                     UiTier tier = UiTier::All);
};

}  // namespace engine
