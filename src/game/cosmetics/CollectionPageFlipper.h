#pragma once
// CollectionPageFlipper: shows one page of the collection screen at a time,
// with arrows to the previous and next page. An arrow is hidden where there is
// no page to go to; the label reads "2 / 3".
//
//   { "type": "CollectionPageFlipper", "fields": {
//       "_pages": [ { "ref": "Canvas/Collection/Panel/Page1" }, ... ],
//       "_previousBtn": { "ref": ".../PreviousPage", "component": "Button" },
//       "_nextBtn": { "ref": ".../NextPage", "component": "Button" },
//       "_pageText": { "ref": ".../PageNumber", "component": "Text" } } }

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"

namespace zorvell {

class CollectionPageFlipper final : public engine::Component {
    ENGINE_COMPONENT(CollectionPageFlipper)
public:
    CollectionPageFlipper() = default;

    /// Index of the page shown, from 0.
    int CurrentPage() const { return _current; }
    /// Shows page `index` (clamped to the pages there are) and only that one.
    void ShowPage(int index);

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("_pages", _pages);
        v.Field("_previousBtn", _previousBtn);
        v.Field("_nextBtn", _nextBtn);
        v.Field("_pageText", _pageText);
    }

protected:
    void Start() override;

private:
    std::vector<engine::Ref<engine::GameObject>> _pages;
    engine::Ref<engine::Button> _previousBtn;
    engine::Ref<engine::Button> _nextBtn;
    engine::Ref<engine::Text> _pageText;
    int _current = 0;
};

}  // namespace zorvell
