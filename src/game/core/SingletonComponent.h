#pragma once
// SingletonComponent<T>: base of the game's scene singletons (the tuning-value
// store, the interstitial timer, the analytics senders, the ad manager ...).
//
//   class InterstitialTimer final : public SingletonComponent<InterstitialTimer> {
//       ENGINE_COMPONENT(InterstitialTimer)
//       ...
//   };
//   if (auto* timer = InterstitialTimer::Instance()) timer->StartTimer();
//
// Contract:
// - One weak reference per T. `Instance()` returns it while it is live;
//   otherwise it looks up the first component of type T on an active object
//   of the loaded scenes (active scene first, then the scene of objects that
//   survive loads), keeps it and returns it. With none it logs the warning
//   "<TYPE_NAME>is nothing" (no space) and returns null.
// - At creation (Awake) each instance asks `Instance()`. The first one finds
//   itself. Any other destroys its whole scene object, then logs (information)
//   "<TYPE_NAME> は <object of the live instance> に既にアタッチされているため、破棄しました。"
// - A derived class that needs Awake overrides it, calls
//   `SingletonComponent<T>::Awake()` first and returns when `!IsAlive()`.
// Main thread only.

#include <cassert>
#include <string>
#include <type_traits>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace zorvell {

template <class T>
class SingletonComponent : public engine::Component {
public:
    /// The live instance of T, looked up when none is held; null (and a
    /// warning line) when the loaded scenes have no active one.
    static T* Instance() {
        if (T* held = _instance.Get()) return held;
        engine::Engine* engine = engine::Engine::TryCurrent();
        T* found = engine ? engine->FindObjectOfType<T>() : nullptr;
        _instance.Reset(found);
        if (!found) engine::Log::Warning(std::string(T::TYPE_NAME) + "is nothing");
        return found;
    }

protected:
    SingletonComponent() = default;

    void Awake() override {
        static_assert(std::is_base_of_v<SingletonComponent<T>, T>,
                      "T must derive from SingletonComponent<T>");
        T* self = static_cast<T*>(this);
        T* live = Instance();
        // Awake runs on an active object, so the look-up sees this instance at least.
        assert(live && "a waking singleton must find an instance");
        if (!live || live == self) return;
        engine::Engine::Destroy(GetGameObject());
        engine::Log::Info("{} は {} に既にアタッチされているため、破棄しました。", T::TYPE_NAME,
                          live->GetGameObject().Name());
    }

private:
    static inline engine::Ref<T> _instance;
};

}  // namespace zorvell
