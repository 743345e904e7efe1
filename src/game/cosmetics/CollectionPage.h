#pragma once
// CollectionPage: one page of slots of the collection screen. From its first
// frame on, every tap of one of its slots is emitted as the slot's skin id on
// OnSelected (the genre listens).

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/reactive/Subject.h"
#include "game/cosmetics/CollectionItem.h"

namespace zorvell {

class CollectionPage final : public engine::Component {
    ENGINE_COMPONENT(CollectionPage)
public:
    CollectionPage() = default;

    /// The page's slots, in order.
    const std::vector<engine::Ref<CollectionItem>>& Items() const { return _Items; }
    /// Ids of the slots tapped on this page.
    engine::Observable<int> OnSelected() const { return SelectSbj.AsObservable(); }
    engine::Subject<int> SelectSbj;

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("_Items", _Items);
        v.Field("_comingSoonTxt", _comingSoonTxt);
    }

protected:
    void Start() override;

private:
    std::vector<engine::Ref<CollectionItem>> _Items;
    /// A coming-soon text of the authored page; the code leaves it alone.
    engine::Ref<engine::GameObject> _comingSoonTxt;
};

}  // namespace zorvell
