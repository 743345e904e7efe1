/*
 * Shows one page out of a list and updates the arrows and the label to match. Start and both
 * arrows go through ShowPage, the only place that changes the current index.
 */
#include "game/cosmetics/CollectionPageFlipper.h"

#include <algorithm>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/reactive/AddTo.h"

namespace zorvell {

void CollectionPageFlipper::Start() {
    if (engine::Button* previous = _previousBtn.Get())
        previous->OnClickAsObservable().Subscribe([this] { ShowPage(_current - 1); }).AddTo(GetGameObject());
    if (engine::Button* next = _nextBtn.Get())
        next->OnClickAsObservable().Subscribe([this] { ShowPage(_current + 1); }).AddTo(GetGameObject());
    ShowPage(_current);
}

void CollectionPageFlipper::ShowPage(int index) {
    const int count = static_cast<int>(_pages.size());
    // An empty list is handled apart because clamp needs a lower bound not above the upper one.
    // With three pages, index 3 becomes 2.
    _current = count == 0 ? 0 : std::clamp(index, 0, count - 1);
    for (int i = 0; i < count; ++i)
        if (engine::GameObject* page = _pages[static_cast<std::size_t>(i)].Get())
            page->SetActive(i == _current);
    if (engine::Button* previous = _previousBtn.Get()) previous->GetGameObject().SetActive(_current > 0);
    if (engine::Button* next = _nextBtn.Get()) next->GetGameObject().SetActive(_current + 1 < count);
    // The label is emptied when there is at most one page.
    if (engine::Text* label = _pageText.Get())
        label->SetText(count > 1 ? std::to_string(_current + 1) + " / " + std::to_string(count)
                                 : std::string());
}

}  // namespace zorvell
