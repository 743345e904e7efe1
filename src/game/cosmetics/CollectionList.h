#pragma once
// CollectionList: opens and closes the collection screen. A click on
// `openBtn` shows the panel and its close button; a click on `closeBtn` hides
// both. The stage manager listens to the same two buttons: opening removes
// the level in play, closing starts it again with the skin now selected.
//
//   list.OpenBtn()->OnClickAsObservable().Subscribe(...);

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace zorvell {

class CollectionList final : public engine::Component {
    ENGINE_COMPONENT(CollectionList)
public:
    CollectionList() = default;

    engine::Button* OpenBtn() const { return openBtn.Get(); }
    engine::Button* CloseBtn() const { return closeBtn.Get(); }
    /// True while the panel is shown.
    bool IsOpen() const;

    /// Closes the panel; visible only while the panel is open.
    engine::Ref<engine::Button> closeBtn;
    /// Opens the panel.
    engine::Ref<engine::Button> openBtn;
    /// The panel itself.
    engine::Ref<engine::GameObject> collectionPanel;

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("closeBtn", closeBtn);
        v.Field("openBtn", openBtn);
        v.Field("collectionPanel", collectionPanel);
    }

protected:
    void Start() override;

private:
    void Show(bool shown);
};

}  // namespace zorvell
