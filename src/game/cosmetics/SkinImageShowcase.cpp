/*
 * Steps a setter through its list on each click and mirrors the selected id in a label.
 */
#include "game/cosmetics/SkinImageShowcase.h"

#include <string>

#include "engine/reactive/AddTo.h"
#include "game/cosmetics/SkinImageSetter.h"

namespace zorvell {

void SkinImageShowcase::Start() {
    if (engine::Button* next = _nextBtn.Get())
        next->OnClickAsObservable().Subscribe([this] { ShowNext(); }).AddTo(GetGameObject());
    // The current id arrives on subscribing, so the label is filled before any click.
    if (SkinImageSetter* setter = _setter.Get())
        setter->OnSelectedIdChanged()
            .Subscribe([this](int id) {
                if (engine::Text* label = _label.Get()) label->SetText("Skin " + std::to_string(id));
            })
            .AddTo(GetGameObject());
}

void SkinImageShowcase::ShowNext() {
    SkinImageSetter* setter = _setter.Get();
    if (!setter || setter->SkinSetList().empty()) return;
    const auto& list = setter->SkinSetList();
    std::size_t at = 0;
    while (at < list.size() && list[at].Id != setter->SelectedSkinId()) ++at;
    // The modulo wraps the end: with ids 1, 2, 5 and 5 selected, at is 2 and (2 + 1) % 3 gives
    // entry 0, id 1.
    const int next = list[(at + 1) % list.size()].Id;
    setter->Unlock(next);
    setter->Select(next);
}

}  // namespace zorvell
