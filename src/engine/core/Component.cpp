/*
 * Keeps a component's enabled flag in step with its OnEnable and OnDisable calls, and passes timed
 * work to the engine's scheduler with the component as owner.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace engine {

Component::~Component() = default;

Transform& Component::GetTransform() const {
    return _gameObject->GetTransform();
}

Engine& Component::GetEngine() const {
    return Engine::Current();
}

// On an inactive object only the flag changes, and Engine::ActivateTree reads it later.
// _enabledCalled keeps the two hooks paired: if Awake switches the component off and on again,
// OnEnable runs here and ActivateTree then skips it.
void Component::SetEnabled(bool enabled) {
    if (_enabled == enabled) return;
    _enabled = enabled;
    if (_destroyed || !_gameObject || !_gameObject->ActiveInHierarchy()) return;
    if (enabled && _awake && !_enabledCalled) {
        _enabledCalled = true;
        OnEnable();
    } else if (!enabled && _enabledCalled) {
        _enabledCalled = false;
        OnDisable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return !_destroyed && _enabled && _gameObject && _gameObject->ActiveInHierarchy();
}

// Only the object's activity counts, not the component's own flag, so a disabled component on an
// active object can still start a sequence.
SequenceHandle Component::StartSequence(Sequence sequence) {
    if (_destroyed || !_gameObject || !_gameObject->ActiveInHierarchy()) {
        Log::Warning(std::string("sequence not started: '") + (_gameObject ? _gameObject->Name() : "?") +
                     "' is inactive");
        return {};
    }
    return GetEngine().Scheduler().Start(*this, std::move(sequence));
}

void Component::StopSequence(const SequenceHandle& handle) {
    if (auto state = handle.Lock()) GetEngine().Scheduler().Stop(state);
}

void Component::StopAllSequences() {
    // TryCurrent makes this do nothing when no engine exists, where GetEngine would assert.
    if (Engine* engine = Engine::TryCurrent()) engine->Scheduler().StopOwnedBy(*this);
}

void Component::Invoke(const std::string& name, float delay, std::function<void()> call) {
    if (_destroyed) return;
    GetEngine().Scheduler().Invoke(*this, name, delay, std::move(call));
}

void Component::CancelInvoke(const std::string& name) {
    GetEngine().Scheduler().CancelInvoke(*this, name);
}

void Component::CancelInvoke() {
    GetEngine().Scheduler().CancelAllInvokes(*this);
}

bool Component::IsInvoking(const std::string& name) const {
    return GetEngine().Scheduler().IsInvoking(*this, name);
}

}  // namespace engine
