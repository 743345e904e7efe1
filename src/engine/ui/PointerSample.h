#pragma once
// One raw pointer report from the platform or an input script, queued with
// UiSystem::QueuePointer and turned into events in the frame's input pass.
//
//   ui.QueuePointer({PointerPhase::Down, {270, 480}});
//   ui.QueuePointer({PointerPhase::Move, {300, 500}});
//   ui.QueuePointer({PointerPhase::Up, {300, 500}});
//
// A touch exists only while pressed: Down brings it (enter, then down), Up
// takes it away (up, click, then exit); a Move of a touch that is not down
// is ignored. A mouse is always somewhere: its moves while released hover
// (enter and exit only).

#include <glm/glm.hpp>

namespace engine {

enum class PointerPhase { Down, Move, Up };

struct PointerSample {
    PointerPhase Phase = PointerPhase::Move;
    /// Screen position, pixels, origin bottom left.
    glm::vec2 Position{0.0f};
    /// True for a finger, false for a mouse.
    bool IsTouch = true;
};

}  // namespace engine
