#pragma once
// Draws the UI trees of the loaded scenes into a draw list, on top of what
// the list holds already (the world), in the drawing order of UiLayout.h.

#include "engine/ui/SystemOverlay.h"

namespace engine {

class DrawList;
class Engine;
class TextMeasurer;

class UiRenderer {
public:
    /// Appends every shown graphic of `tier`; the list's size is the screen size.
    /// `measurer` may be null (text sizes are then estimated).
    static void Draw(const Engine& engine, DrawList& list, TextMeasurer* measurer, UiTier tier = UiTier::All);
};

}  // namespace engine
