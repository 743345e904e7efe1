/*
 * Turns pointer events and interactability into a single visual state and tints a graphic to
 * match. Setters and pointer handlers change a field and then call ApplyState, which derives the
 * state afresh from the flags, so a new handler must do the same or the tint goes stale. Clicks
 * take a separate path to the OnClick listeners.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"

namespace engine {

Observable<Unit> Button::OnClickAsObservable() {
    // The button is looked up again at subscribe and at unsubscribe; when it is gone, subscribing
    // yields an empty Subscription and unsubscribing does nothing.
    return Observable<Unit>([self = Ref<Button>(this)](Observer<Unit> observer) -> Subscription {
        Button* button = self.Get();
        if (!button) return {};
        const UiListenerId id = button->OnClick.AddListener([observer] { observer.OnNext(Unit{}); });
        return Subscription([self, id] {
            if (Button* b = self.Get()) b->OnClick.RemoveListener(id);
        });
    });
}

void Button::SetInteractable(bool interactable) {
    _interactable = interactable;
    // Drops a held press, so enabling again before the release does not show Pressed;
    // _pointerInside is kept, so a hovering mouse highlights at once.
    if (!interactable) _pointerDown = false;
    ApplyState();
}

Graphic* Button::TargetGraphic() const {
    if (Graphic* graphic = _targetGraphic.Get()) return graphic;
    return GetGameObject().GetComponent<Graphic>();
}

void Button::SetTargetGraphic(Graphic* graphic) {
    _targetGraphic.Reset(graphic);
    ApplyState();
}

void Button::SetNormalColor(const glm::vec4& color) {
    _normalColor = color;
    ApplyState();
}

void Button::SetHighlightedColor(const glm::vec4& color) {
    _highlightedColor = color;
    ApplyState();
}

void Button::SetPressedColor(const glm::vec4& color) {
    _pressedColor = color;
    ApplyState();
}

void Button::SetDisabledColor(const glm::vec4& color) {
    _disabledColor = color;
    ApplyState();
}

// The order is the priority: with _pointerDown and _pointerInside both true the result is Pressed,
// and Disabled overrides both.
SelectionState Button::State() const {
    if (!_interactable) return SelectionState::Disabled;
    if (_pointerDown) return SelectionState::Pressed;
    if (_pointerInside) return SelectionState::Highlighted;
    return SelectionState::Normal;
}

void Button::ApplyState() {
    Graphic* target = TargetGraphic();
    // When the target changes, the old graphic goes back to white, or it would keep its last
    // state's tint.
    if (Graphic* previous = _tinted.Get(); previous && previous != target)
        previous->SetStateTint(glm::vec4(1.0f));
    _tinted.Reset(target);
    if (!target) return;
    switch (State()) {
        case SelectionState::Normal:
            target->SetStateTint(_normalColor);
            break;
        case SelectionState::Highlighted:
            target->SetStateTint(_highlightedColor);
            break;
        case SelectionState::Pressed:
            target->SetStateTint(_pressedColor);
            break;
        case SelectionState::Disabled:
            target->SetStateTint(_disabledColor);
            break;
    }
}

void Button::OnEnable() {
    ApplyState();
}

void Button::OnDisable() {
    _pointerDown = false;
    _pointerInside = false;
    ApplyState();
}

void Button::OnPointerEnter(const PointerEventData& eventData) {
    // A finger over a button is pressing it; only a mouse highlights.
    _pointerInside = !eventData.IsTouch;
    ApplyState();
}

void Button::OnPointerExit(const PointerEventData&) {
    // _pointerDown stays set, so a press dragged off the button still shows Pressed until the
    // release.
    _pointerInside = false;
    ApplyState();
}

void Button::OnPointerDown(const PointerEventData&) {
    if (!_interactable) return;
    _pointerDown = true;
    ApplyState();
}

void Button::OnPointerUp(const PointerEventData&) {
    _pointerDown = false;
    ApplyState();
}

void Button::OnPointerClick(const PointerEventData&) {
    if (!_interactable || !IsActiveAndEnabled()) return;
    OnClick.Invoke();
}

}  // namespace engine
