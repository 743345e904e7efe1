#pragma once
// SkinSetCollection<Set>: what SkinCollection (player templates) and
// SkinImageSetter (sprites) share: an ordered skin list, the unlock states
// (skin id -> unlocked) and the selected id, both kept in the store under the
// owner's two keys and published as reactive streams. `Set` is a record with
// an `int Id`.
//
//   _states.Create({"SkinCollection", _skinSets, _unlockStatePrefsKey, _selectedIndexPrefsKey});
//   _states.OnSelectedIdChanged().Subscribe(...);
//   _states.Unlock(3);   // a new dictionary: saved, every subscriber runs
//   _states.Select(3);   // stored and delivered only when it differs
//
// Creation: the stored selection (or the first skin's id); the defaults (every
// listed id locked, the first unlocked); the stored states merged over them
// (listed ids missing from the store are added as locked, stale ids stay);
// then the selection and the states are written back at once and on every
// change. The states only change by replacement, so a copy with equal
// contents still counts as a change.
//
// Bad data never crashes and never loses a save:
// - an empty list: an error line; no selection, no states, nothing stored
//   (SelectedSkin is null, so a stage keeps its placeholder);
// - a repeated id: an error line; the first entry with it counts;
// - a stored selection that is not an integer, or no listed id: an error
//   line; the first skin is selected and stored;
// - stored states that cannot be read: the defaults are played (PrefsUtility
//   keeps the text aside and logs it), and the entry is left as it is until
//   the first real change (an Unlock) replaces it;
// - keys shared with another live collection (or one key for both values):
//   an error line; the collection plays from what is stored but writes nothing.
// Completion and NextSkin look at listed skins only: a stale locked entry of a
// removed skin stays stored but keeps nothing "incomplete".

#include <fmt/format.h>

#include <climits>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/log/Log.h"
#include "engine/reactive/Operators.h"
#include "engine/reactive/ReactiveValue.h"
#include "engine/reactive/Subscription.h"
#include "engine/store/Prefs.h"
#include "game/cosmetics/PrefsUtility.h"
#include "game/cosmetics/SkinKeyClaims.h"

namespace zorvell {

/// Unlock states: skin id -> unlocked. Replaced as a whole, never changed in place.
using SkinStates = std::map<int, bool>;
using SkinStatesPtr = std::shared_ptr<const SkinStates>;

template <class Set>
class SkinSetCollection {
public:
    /// What one owner hands over at its creation.
    struct Def {
        /// The owner's type name, at the start of its log lines.
        const char* Owner = "";
        /// The owner's authored list, in award order; must outlive this object.
        const std::vector<Set>* Sets = nullptr;
        std::string UnlockStatePrefsKey;
        std::string SelectedIndexPrefsKey;
    };

    SkinSetCollection() = default;
    SkinSetCollection(const SkinSetCollection&) = delete;
    SkinSetCollection& operator=(const SkinSetCollection&) = delete;
    ~SkinSetCollection() { SkinKeyClaims::Release(this); }

    /// Runs the creation steps (header comment). Call once.
    void Create(const Def& def) {
        _owner = def.Owner;
        _sets = def.Sets;
        if (!_sets || _sets->empty()) {
            engine::Log::Error("{}: the skin list is empty; nothing is selected or stored", _owner);
            return;
        }
        const bool persist = ClaimKeys(def.UnlockStatePrefsKey, def.SelectedIndexPrefsKey);

        auto defaults = std::make_shared<SkinStates>();
        for (std::size_t i = 0; i < _sets->size(); ++i) {
            const Set& set = (*_sets)[i];
            if (!_skinSetDic.emplace(set.Id, &set).second) {
                engine::Log::Error("{}: skin id {} is listed more than once (entry {} ignored)", _owner,
                                   set.Id, i);
                continue;
            }
            defaults->emplace(set.Id, false);
        }
        const int firstId = _sets->front().Id;
        (*defaults)[firstId] = true;

        _selected.SetValue(StoredSelection(def.SelectedIndexPrefsKey, firstId));

        bool unreadable = false;
        SkinStatesPtr loaded = defaults;
        if (auto stored =
                PrefsUtility::LoadDict<int, bool>(def.UnlockStatePrefsKey, SkinStatesPtr(defaults))) {
            loaded = stored.Value();
        } else {
            unreadable = true;
            engine::Log::Error("{}: the unlock states under '{}' cannot be read; the defaults are played",
                               _owner, def.UnlockStatePrefsKey);
        }
        _unlockStateDic.SetValue(MergeMissing(loaded, *defaults));

        if (!persist) return;
        const std::string selectedKey = def.SelectedIndexPrefsKey, unlockKey = def.UnlockStatePrefsKey;
        _selected.Subscribe([selectedKey](int id) { engine::Prefs::Current().SetInt(selectedKey, id); })
            .AddTo(_persistence);
        // An unreadable entry stays as it is until the first real change replaces it.
        OnUnlockedStatesChanged()
            .Skip(unreadable ? 1 : 0)
            .Subscribe(
                [unlockKey](const SkinStatesPtr& states) { PrefsUtility::SaveDict(unlockKey, *states); })
            .AddTo(_persistence);
    }

    /// Ends the store writes and frees the keys (at the owner's destruction).
    void Close() {
        _persistence.Dispose();
        SkinKeyClaims::Release(this);
    }

    /// The authored list, in award order (empty before Create).
    const std::vector<Set>& SkinSetList() const { return _sets ? *_sets : Empty(); }
    /// The listed sets by id (the first entry of a repeated id).
    const std::map<int, const Set*>& SkinSetDic() const { return _skinSetDic; }
    int SelectedSkinId() const { return _selected.Value(); }
    /// The selected set, or null when the selected id has none (an empty list, an unlisted Select).
    const Set* SelectedSkin() const { return Find(_selected.Value()); }
    /// The current states (the live object; never change it); null with an empty list.
    const SkinStatesPtr& UnlockedStates() const { return _unlockStateDic.Value(); }
    /// The next skin to award: the first listed set still locked; null when there is none.
    const Set* NextSkin() const { return NextIn(UnlockedStates()); }

    /// The selected id at once, then each change.
    engine::Observable<int> OnSelectedIdChanged() const { return _selected.AsObservable(); }
    /// OnSelectedIdChanged mapped to its set (null for an id without one).
    engine::Observable<const Set*> OnSelectedSkinChanged() const {
        return _selected.AsObservable().Select([this](int id) { return Find(id); });
    }
    /// The current states at once (once there are any), then each replacement.
    engine::Observable<SkinStatesPtr> OnUnlockedStatesChanged() const {
        return _unlockStateDic.AsObservable().Where(
            [](const SkinStatesPtr& states) { return states != nullptr; });
    }
    /// Each state replacement mapped to the next skin to award (null: none).
    engine::Observable<const Set*> OnNextSkinChanged() const {
        return OnUnlockedStatesChanged().Select(
            [this](const SkinStatesPtr& states) { return NextIn(states); });
    }

    /// Marks `skinId` unlocked in a new dictionary (always a change: saved and delivered).
    void Unlock(int skinId) {
        auto next = std::make_shared<SkinStates>(UnlockedStates() ? *UnlockedStates() : SkinStates{});
        (*next)[skinId] = true;
        _unlockStateDic.SetValue(std::move(next));
    }
    /// Selects `skinId`; nothing happens when it is the selected one. Callers offer unlocked skins only.
    void Select(int skinId) { _selected.SetValue(skinId); }
    /// True when every listed skin is unlocked (entries of unlisted ids do not count).
    bool IsUnlockCompleted() const { return NextIn(UnlockedStates()) == nullptr; }

private:
    static const std::vector<Set>& Empty() {
        static const std::vector<Set> empty;
        return empty;
    }

    const Set* Find(int id) const {
        auto it = _skinSetDic.find(id);
        return it == _skinSetDic.end() ? nullptr : it->second;
    }

    const Set* NextIn(const SkinStatesPtr& states) const {
        if (!states || !_sets) return nullptr;
        for (const Set& set : *_sets) {
            auto it = states->find(set.Id);
            if (it == states->end() || !it->second) return &set;
        }
        return nullptr;
    }

    bool ClaimKeys(const std::string& unlockKey, const std::string& selectedKey) {
        if (unlockKey == selectedKey) {
            engine::Log::Error(
                "{}: the unlock states and the selection share the store key '{}'; nothing is stored", _owner,
                unlockKey);
            return false;
        }
        for (const std::string& key : {unlockKey, selectedKey}) {
            if (!SkinKeyClaims::IsFree(key, this)) {
                engine::Log::Error(
                    "{}: the store key '{}' belongs to another skin collection; nothing is stored", _owner,
                    key);
                return false;
            }
        }
        SkinKeyClaims::Claim(unlockKey, this);
        SkinKeyClaims::Claim(selectedKey, this);
        return true;
    }

    /// The stored selection when it names a listed skin; else `firstId` (an error line when one was stored).
    int StoredSelection(const std::string& key, int firstId) const {
        engine::Prefs& prefs = engine::Prefs::Current();
        if (!prefs.HasKey(key)) return firstId;
        int id = prefs.GetInt(key, INT_MIN);
        // INT_MIN is also what a value of another type reads as; ask once more to tell them apart.
        const bool isInt = id != INT_MIN || prefs.GetInt(key, INT_MAX) == INT_MIN;
        if (isInt && Find(id)) return id;
        if (isInt)
            engine::Log::Error(
                "{}: the stored selection {} under '{}' is no listed skin; skin {} is selected", _owner, id,
                key, firstId);
        else
            engine::Log::Error("{}: the stored selection under '{}' is not a skin id; skin {} is selected",
                               _owner, key, firstId);
        return firstId;
    }

    /// `loaded`, with every id of `defaults` it lacks added as locked (a new dictionary only when needed).
    static SkinStatesPtr MergeMissing(const SkinStatesPtr& loaded, const SkinStates& defaults) {
        std::shared_ptr<SkinStates> merged;
        for (const auto& [id, unlocked] : defaults) {
            if (loaded->count(id)) continue;
            if (!merged) merged = std::make_shared<SkinStates>(*loaded);
            merged->emplace(id, false);
        }
        return merged ? SkinStatesPtr(std::move(merged)) : loaded;
    }

    const char* _owner = "";
    const std::vector<Set>* _sets = nullptr;
    std::map<int, const Set*> _skinSetDic;
    engine::ReactiveValue<int> _selected{0};
    engine::ReactiveCollection<SkinStates> _unlockStateDic;
    engine::CompositeSubscription _persistence;
};

}  // namespace zorvell
