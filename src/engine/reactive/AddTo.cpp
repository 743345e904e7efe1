#include "engine/reactive/AddTo.h"

#include <memory>
#include <utility>

namespace engine {

void Subscription::AddTo(GameObject& owner) && {
    // Shared so the callback is copyable; were the object freed without a
    // Destroy (a template), dropping the callback still disposes it.
    auto held = std::make_shared<Subscription>(std::move(*this));
    owner.AddDestroyCallback([held] { held->Dispose(); });
}

}  // namespace engine
