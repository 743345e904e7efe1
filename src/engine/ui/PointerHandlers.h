#pragma once
// Interfaces a component implements to receive pointer events. The event
// system finds them with dynamic_cast on the objects it delivers to and calls
// every active, enabled, started component of that object that implements
// the interface, in component order.
//
//   class PointerEventHandler : public Component, public PointerDownHandler,
//                               public DragHandler { ... };
//
// Who gets what (one pointer):
//   enter / exit  the topmost element under the pointer and its parents, as
//                 the pointer comes onto or leaves them (deepest first);
//   down          the nearest object, from the element under the pointer up,
//                 with a PointerDownHandler;
//   drag          the nearest DragHandler from the element pressed, up;
//                 one drag per frame, however many moves came in;
//   up            the object that received the down;
//   click         the nearest PointerClickHandler of the pressed element,
//                 when the pointer is released over that same handler.

#include "engine/ui/PointerEventData.h"

namespace engine {

class PointerEnterHandler {
public:
    virtual ~PointerEnterHandler() = default;
    virtual void OnPointerEnter(const PointerEventData& eventData) = 0;
};

class PointerExitHandler {
public:
    virtual ~PointerExitHandler() = default;
    virtual void OnPointerExit(const PointerEventData& eventData) = 0;
};

class PointerDownHandler {
public:
    virtual ~PointerDownHandler() = default;
    virtual void OnPointerDown(const PointerEventData& eventData) = 0;
};

class DragHandler {
public:
    virtual ~DragHandler() = default;
    virtual void OnDrag(const PointerEventData& eventData) = 0;
};

class PointerUpHandler {
public:
    virtual ~PointerUpHandler() = default;
    virtual void OnPointerUp(const PointerEventData& eventData) = 0;
};

class PointerClickHandler {
public:
    virtual ~PointerClickHandler() = default;
    virtual void OnPointerClick(const PointerEventData& eventData) = 0;
};

}  // namespace engine
