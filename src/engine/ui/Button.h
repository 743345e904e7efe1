#pragma once
// A button: clicks when the pointer goes down and comes up over it, while it
// is interactable. Its target graphic (by default the Graphic on the same
// object) shows the state by a tint multiplied into the graphic's colour:
// normal, highlighted (mouse over it), pressed (darker) and disabled (grey
// and see-through, when not interactable).
//
//   _nextBtn->OnClick.AddListener(this, &ResultClearView::_onClickNext);
//   _nextBtn->OnClick.RemoveListener(this, &ResultClearView::_onClickNext);
//   _resetBtn->OnClickAsObservable().Subscribe([this] { ... }).AddTo(GetGameObject());
//   button.SetInteractable(false);      // ignores clicks, looks disabled
//
// Listener semantics are those of UiEvent: each AddListener is one more
// registration, RemoveListener removes all of that listener's. Authored
// calls go in the "onClick" field: {"calls": [{"target": ..., "method": "OKOnClick"}]}.

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/reactive/Observable.h"
#include "engine/reactive/Unit.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerHandlers.h"
#include "engine/ui/UiEvent.h"

namespace engine {

enum class SelectionState { Normal, Highlighted, Pressed, Disabled };

class Button final : public Component,
                     public PointerEnterHandler,
                     public PointerExitHandler,
                     public PointerDownHandler,
                     public PointerUpHandler,
                     public PointerClickHandler {
    ENGINE_COMPONENT(Button)
public:
    Button() = default;

    /// Called on every click of an interactable button.
    UiEvent OnClick;
    /// One Unit per click; each subscription is one listener of OnClick,
    /// removed again when the subscription is disposed.
    Observable<Unit> OnClickAsObservable();

    /// A button that is not interactable ignores the pointer and looks disabled.
    bool Interactable() const { return _interactable; }
    void SetInteractable(bool interactable);
    /// The graphic that shows the state: the one set, else the Graphic on this object.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic);

    /// State tints, RGBA 0–1, multiplied into the target graphic's colour.
    const glm::vec4& NormalColor() const { return _normalColor; }
    const glm::vec4& HighlightedColor() const { return _highlightedColor; }
    const glm::vec4& PressedColor() const { return _pressedColor; }
    const glm::vec4& DisabledColor() const { return _disabledColor; }
    void SetNormalColor(const glm::vec4& color);
    void SetHighlightedColor(const glm::vec4& color);
    void SetPressedColor(const glm::vec4& color);
    void SetDisabledColor(const glm::vec4& color);

    SelectionState State() const;

    void OnPointerEnter(const PointerEventData& eventData) override;
    void OnPointerExit(const PointerEventData& eventData) override;
    void OnPointerDown(const PointerEventData& eventData) override;
    void OnPointerUp(const PointerEventData& eventData) override;
    void OnPointerClick(const PointerEventData& eventData) override;

    void VisitFields(FieldVisitor& v) override {
        v.Field("interactable", _interactable);
        v.Field("targetGraphic", _targetGraphic);
        v.Field("normalColor", _normalColor);
        v.Field("highlightedColor", _highlightedColor);
        v.Field("pressedColor", _pressedColor);
        v.Field("disabledColor", _disabledColor);
        v.Field("onClick", OnClick);
    }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void ApplyState();

    bool _interactable = true;
    Ref<Graphic> _targetGraphic;
    glm::vec4 _normalColor{1.0f};
    glm::vec4 _highlightedColor{0.95f, 0.95f, 0.95f, 1.0f};
    glm::vec4 _pressedColor{0.75f, 0.75f, 0.75f, 1.0f};
    glm::vec4 _disabledColor{0.7f, 0.7f, 0.7f, 0.55f};
    bool _pointerInside = false;
    bool _pointerDown = false;
    Ref<Graphic> _tinted;  // the graphic that carries our tint now
};

}  // namespace engine
