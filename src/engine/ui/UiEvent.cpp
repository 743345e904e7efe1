/*
 * Stores and calls the listeners of a UI event. Invoke works on copies of both lists, so a
 * callback may add or remove entries without disturbing the loop that is running. Runtime
 * listeners are held by shared pointer, which lets a removal mark the same object that a running
 * Invoke still has in its copy.
 */
#include "engine/ui/UiEvent.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace engine {

UiListenerId UiEvent::AddListener(std::function<void()> call) {
    auto listener = std::make_shared<Listener>();
    listener->id = _nextId++;
    listener->call = std::move(call);
    _listeners.push_back(listener);
    return listener->id;
}

void UiEvent::RemoveListener(UiListenerId id) {
    // The flag is set before erasing because a running Invoke may still hold this listener. Keyed
    // listeners draw ids from the same counter but are passed over here.
    for (auto& listener : _listeners)
        if (!listener->keyed && listener->id == id) listener->removed = true;
    std::erase_if(_listeners, [](const auto& l) { return l->removed; });
}

void UiEvent::AddKeyed(const Key& key, std::function<void()> call) {
    auto listener = std::make_shared<Listener>();
    listener->keyed = true;
    listener->key = key;
    listener->id = _nextId++;
    listener->call = std::move(call);
    _listeners.push_back(listener);
}

void UiEvent::RemoveKeyed(const Key& key) {
    for (auto& listener : _listeners)
        if (listener->keyed && listener->key == key) listener->removed = true;
    std::erase_if(_listeners, [](const auto& l) { return l->removed; });
}

void UiEvent::RemoveAllListeners() {
    // Clearing alone would not stop a running Invoke, which has its own pointers to these
    // listeners.
    for (auto& listener : _listeners) listener->removed = true;
    _listeners.clear();
}

std::size_t UiEvent::ListenerCount() const {
    return _listeners.size();
}

void UiEvent::RunPersistentCalls() {
    // Copied: a call may change the list (or destroy the owner of this event).
    const std::vector<UiPersistentCall> calls = _persistentCalls;
    for (const UiPersistentCall& call : calls) {
        Component* target = call.Target.Get();
        if (!target) continue;
        // A target that is no UiMethodTarget and one that lacks the method end in the same
        // warning.
        auto* callable = dynamic_cast<UiMethodTarget*>(target);
        if (!callable || !callable->InvokeUiMethod(call.Method)) {
            Log::Warning("UI event: {} on '{}' has no method '{}'", target->TypeName(),
                         target->GetGameObject().Name(), call.Method);
        }
    }
}

void UiEvent::Invoke() {
    RunPersistentCalls();
    // The snapshot keeps listeners alive while they run; `removed` skips those
    // taken out by an earlier listener of the same Invoke.
    const std::vector<std::shared_ptr<Listener>> snapshot = _listeners;
    for (const auto& listener : snapshot) {
        if (listener->removed) continue;
        listener->call();
    }
}

}  // namespace engine
