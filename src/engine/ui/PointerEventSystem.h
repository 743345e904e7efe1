#pragma once
// Turns pointer samples into pointer events on UI elements (one pointer).
//
// Samples are queued at any time (on the main thread) and delivered in the frame's input pass
// (Process). Consecutive moves merge: however many moves arrive between two
// downs or ups, the pointer moves once, so a pressed pointer gets at most one
// drag per run of moves (one per frame while it only moves). Per sample:
//   Down: the pointer moves to the sample (enter/exit; for a touch that
//         begins, this is its enter), then down;
//   Move: merged as said; when flushed: enter/exit, then one drag if pressed
//         and the position changed;
//   Up:   the pointer moves to the sample (with its drag), then up, then
//         click if released over the pressed element's click handler; a
//         touch then leaves (exit).
// A down while already pressed first releases the old press. At the end of
// a pass without samples, enter/exit follow what now lies under a pointer
// that stands still (a panel that opened under it).
//
// See PointerHandlers.h for who receives which event and PointerPlane.h for
// the world position carried by each event.

#include <glm/glm.hpp>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/PointerSample.h"

namespace engine {

class Engine;

class PointerEventSystem {
public:
    /// Queues a sample for the next input pass (samples queued by a handler
    /// during a pass wait for the next one).
    void Queue(const PointerSample& sample);
    /// Delivers the queued samples as events; `screen` is the frame size in pixels.
    void Process(const Engine& engine, const glm::vec2& screen);
    /// Forgets the pointer (no events are sent): the press, hover and queue.
    void Reset();

    /// The topmost element under `point` (screen pixels) that takes pointer
    /// events (a raycast-target graphic), or null.
    static GameObject* Raycast(const Engine& engine, const glm::vec2& screen, const glm::vec2& point);

    bool IsPressed() const { return _pressed; }
    /// Last position delivered, pixels.
    const glm::vec2& Position() const { return _position; }
    /// The deepest element the pointer is over (entered), or null.
    GameObject* Hovered() const { return _hovered.empty() ? nullptr : _hovered.front().Get(); }
    /// The object that received the down of the current press, or null.
    GameObject* PressTarget() const { return _pressTarget.Get(); }

private:
    void Flush();
    void Press();
    void Release();
    void Leave();
    void UpdateHover(GameObject* hit);
    PointerEventData EventFor(const GameObject& receiver) const;
    GameObject* RaycastNow() const;

    template <class Handler, class Call>
    void Deliver(GameObject* object, Call call);

    std::vector<PointerSample> _queue;
    const Engine* _engine = nullptr;
    glm::vec2 _screen{0.0f};
    bool _flushed = false;

    bool _present = false;  // a touch that is down, or a mouse that has reported
    bool _pressed = false;
    bool _isTouch = true;
    glm::vec2 _position{0.0f};
    glm::vec2 _previousPosition{0.0f};
    glm::vec2 _pressPosition{0.0f};
    bool _hasPending = false;
    glm::vec2 _pending{0.0f};

    Ref<GameObject> _hit;
    std::vector<Ref<GameObject>> _hovered;  // entered objects, deepest first
    Ref<GameObject> _pressTarget;
    Ref<GameObject> _dragTarget;
    Ref<GameObject> _clickTarget;
};

}  // namespace engine
