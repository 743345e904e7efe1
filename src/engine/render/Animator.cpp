/*
 * Plays keyframe states on the transforms at and below a game object and blends between two of
 * them. Play and CrossFade look up a state's index and set _current, _next and the fade; Advance
 * moves their times and ends a finished fade. All of them lead to ApplyPose, which binds the
 * clips, gathers curve values into _channels and writes one value per rest slot. _current, _next
 * and _bindings refer to states by index, so the order of `states` must not change while the
 * animator runs.
 */
#include "engine/render/Animator.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

namespace engine {

int Animator::StringToHash(std::string_view name) {
    if (name.empty()) return 0;
    std::uint32_t hash = 2166136261u;  // FNV-1a
    // Unsigned bytes give non-ASCII names the same hash whether or not plain char is signed.
    for (unsigned char c : name) {
        hash ^= c;
        hash *= 16777619u;
    }
    // 0 is reserved for the current state, so a name that hashes to 0 gets 1. Names that share a
    // hash cannot be told apart by it; FindState takes the first.
    const int value = static_cast<int>(hash);
    return value == 0 ? 1 : value;
}

int Animator::FindState(const std::string& name) const {
    for (std::size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name) return static_cast<int>(i);
    return -1;
}

int Animator::FindState(int hash) const {
    // During a fade, hash 0 means the incoming state, so CrossFade(0, 0.0f) then restarts that one
    // and not the state being left. With nothing playing the result is -1.
    if (hash == 0) return _next.index >= 0 ? _next.index : _current.index;
    for (std::size_t i = 0; i < states.size(); ++i)
        if (StringToHash(states[i].name) == hash) return static_cast<int>(i);
    return -1;
}

bool Animator::CheckLayer(int layer) const {
    if (layer == -1 || layer == 0) return true;
    Log::Warning("Animator on '" + GetGameObject().Name() + "': layer " + std::to_string(layer) +
                 " does not exist (only layer 0)");
    return false;
}

float Animator::StateLength(int index) const {
    if (index < 0) return 0.0f;
    const AnimationClip* clip = states[static_cast<std::size_t>(index)].clip.Get();
    // Length 0 for a state without a clip turns any finite normalized time into 0 and makes a fade
    // out of that state immediate. The floor equals the one in LocalTime, so normalized time and
    // looping agree.
    return clip ? std::max(clip->length, 1e-3f) : 0.0f;
}

float Animator::StateRate(int index) const {
    const AnimatorState& state = states[static_cast<std::size_t>(index)];
    // GetFloat reads 0 for an unknown name, so a state that names a missing parameter stands
    // still. Speed 2 with a parameter of 0.5 runs at rate 1. Unlike StateLength, this needs a
    // valid index.
    return state.speed * (state.speedParameter.empty() ? 1.0f : GetFloat(state.speedParameter));
}

void Animator::Play(const std::string& state, int layer, float normalizedTime) {
    if (!CheckLayer(layer)) return;
    const int index = FindState(state);
    if (index < 0) {
        Log::Warning("Animator on '" + GetGameObject().Name() + "': no state '" + state + "'");
        return;
    }
    PlayIndex(index, normalizedTime);
}

void Animator::Play(int stateHash, int layer, float normalizedTime) {
    if (!CheckLayer(layer)) return;
    const int index = FindState(stateHash);
    if (index < 0) {
        Log::Warning("Animator on '" + GetGameObject().Name() + "': no state with hash " +
                     std::to_string(stateHash));
        return;
    }
    PlayIndex(index, normalizedTime);
}

void Animator::PlayIndex(int index, float normalizedTime) {
    const bool keep = normalizedTime == KEEP_TIME;
    // The time is kept only while no fade runs. During one, the fade is dropped and the requested
    // state starts from 0, even if it was the one being left.
    if (keep && index == _current.index && _next.index < 0) return;
    _current = {index, keep ? 0.0f : normalizedTime * StateLength(index)};
    _next = {};
    _fadeElapsed = _fadeDuration = 0.0f;
    ApplyPose();
}

void Animator::CrossFade(const std::string& state, float normalizedDuration, int layer,
                         float normalizedTimeOffset) {
    if (!CheckLayer(layer)) return;
    const int index = FindState(state);
    if (index < 0) {
        Log::Warning("Animator on '" + GetGameObject().Name() + "': no state '" + state + "'");
        return;
    }
    CrossFadeIndex(index, normalizedDuration, normalizedTimeOffset);
}

void Animator::CrossFade(int stateHash, float normalizedDuration, int layer, float normalizedTimeOffset) {
    if (!CheckLayer(layer)) return;
    const int index = FindState(stateHash);
    if (index < 0) {
        // Hash 0 fails only when no state is playing; there is nothing to restart, so no warning
        // is logged.
        if (stateHash != 0)
            Log::Warning("Animator on '" + GetGameObject().Name() + "': no state with hash " +
                         std::to_string(stateHash));
        return;
    }
    CrossFadeIndex(index, normalizedDuration, normalizedTimeOffset);
}

void Animator::CrossFadeIndex(int index, float normalizedDuration, float normalizedTimeOffset) {
    const float offset = normalizedTimeOffset == KEEP_TIME ? 0.0f : normalizedTimeOffset;
    // A fade already running is cut short: whichever state dominates it becomes the source.
    if (_next.index >= 0 && _fadeDuration > 0.0f && _fadeElapsed * 2.0f >= _fadeDuration) _current = _next;
    _next = {};
    // Measured once the source is settled, so after a cut-short fade it uses the length of the
    // state that won. With 0.5 and a 0.8 s source the fade lasts 0.4 s; with no source, or one
    // without a clip, the switch is immediate.
    const float duration = std::max(0.0f, normalizedDuration) * StateLength(_current.index);
    if (_current.index < 0 || duration <= 0.0f) {
        _current = {index, offset * StateLength(index)};
        _fadeElapsed = _fadeDuration = 0.0f;
    } else {
        _next = {index, offset * StateLength(index)};
        _fadeElapsed = 0.0f;
        _fadeDuration = duration;
    }
    ApplyPose();
}

void Animator::SetFloat(const std::string& name, float value) {
    for (auto& parameter : parameters)
        if (parameter.name == name) {
            parameter.value = value;
            return;
        }
    Log::Warning("Animator on '" + GetGameObject().Name() + "': parameter '" + name + "' does not exist");
}

float Animator::GetFloat(const std::string& name) const {
    for (const auto& parameter : parameters)
        if (parameter.name == name) return parameter.value;
    return 0.0f;
}

AnimatorState& Animator::AddState(const std::string& name, std::shared_ptr<AnimationClip> clip, float speed,
                                  const std::string& speedParameter) {
    AnimatorState state;
    state.name = name;
    state.clip.Set(std::move(clip), "");
    state.speed = speed;
    state.speedParameter = speedParameter;
    // Growing the vector may move its elements, so a reference returned by an earlier AddState
    // must not be used after this.
    states.push_back(std::move(state));
    // Building states in code on a live animator: start (or switch to) the
    // default state as soon as it exists, while nothing has played yet.
    const bool untouched = _current.index < 0 || (_current.time == 0.0f && _next.index < 0);
    // With defaultState "Walk", adding "Idle" first starts Idle, and adding "Walk" before any time
    // has passed switches to it. The missing default is not reported here because it may be added
    // next.
    if (IsActiveAndEnabled() && untouched && (_current.index < 0 || name == defaultState))
        StartDefaultState(false);
    return states.back();
}

const std::string& Animator::CurrentStateName() const {
    static const std::string none;
    return _current.index >= 0 ? states[static_cast<std::size_t>(_current.index)].name : none;
}

const std::string& Animator::NextStateName() const {
    static const std::string none;
    return _next.index >= 0 ? states[static_cast<std::size_t>(_next.index)].name : none;
}

float Animator::CurrentNormalizedTime() const {
    const float length = StateLength(_current.index);
    return length > 0.0f ? _current.time / length : 0.0f;
}

// Every enabling starts over from the default state, at its first frame.
void Animator::OnEnable() {
    StartDefaultState(true);
}

void Animator::StartDefaultState(bool warnIfMissing) {
    _next = {};
    _fadeElapsed = _fadeDuration = 0.0f;
    int index = defaultState.empty() ? -1 : FindState(defaultState);
    if (index < 0 && !defaultState.empty() && warnIfMissing && !states.empty())
        Log::Warning("Animator on '" + GetGameObject().Name() + "': default state '" + defaultState +
                     "' does not exist; playing the first state");
    if (index < 0 && !states.empty()) index = 0;
    // With no states the index is -1, and ApplyPose and Advance then do nothing.
    _current = {index, 0.0f};
    ApplyPose();
}

void Animator::LateUpdate() {
    Advance(GetEngine().Time().deltaTime);
}

void Animator::Advance(float dt) {
    if (_current.index < 0) return;
    _current.time += dt * StateRate(_current.index);
    if (_next.index >= 0) {
        _next.time += dt * StateRate(_next.index);
        // The fade counts plain `dt`, not the states' rates, so a state held still by its speed
        // parameter still fades out on time.
        _fadeElapsed += dt;
        if (_fadeElapsed >= _fadeDuration) {
            // The incoming state keeps the time it has played, so its motion goes on without a
            // jump.
            _current = _next;
            _next = {};
            _fadeElapsed = _fadeDuration = 0.0f;
        }
    }
    ApplyPose();
}

// Takes one child name per segment: "Body/ArmL" finds Body, then ArmL from there. Empty segments
// are skipped, an empty path gives the animator's own transform, and a missing child ends the walk
// with null.
Transform* Animator::Resolve(const std::string& path) const {
    Transform* t = &GetTransform();
    std::size_t start = 0;
    while (t && start < path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        if (end > start) t = t->Find(std::string_view(path).substr(start, end - start));
        start = end + 1;
    }
    return t;
}

const Animator::Binding& Animator::BindingOf(int index) {
    if (_bindings.size() < states.size()) _bindings.resize(states.size());
    Binding& binding = _bindings[static_cast<std::size_t>(index)];
    const AnimationClip* clip = states[static_cast<std::size_t>(index)].clip.Get();
    // Clips are compared by address, so curves must not be added to or removed from a bound clip:
    // Gather pairs slots and curves by position. `bound` tells a state without a clip from one not
    // bound yet.
    if (binding.bound && binding.clip == clip) return binding;
    binding.clip = clip;
    binding.bound = true;
    binding.slots.clear();
    if (clip)
        for (const ClipCurve& curve : clip->curves)
            binding.slots.push_back(RestSlot(Resolve(curve.path), curve.property));
    return binding;
}

int Animator::RestSlot(Transform* target, ClipProperty property) {
    if (!target) return -1;
    // States that drive the same property of one transform share a slot. The rest value is thus
    // read once, and not again from a pose that an earlier state has left on the transform.
    for (std::size_t i = 0; i < _rest.size(); ++i)
        if (_rest[i].transform.Get() == target && _rest[i].property == property) return static_cast<int>(i);
    RestValue rest{Ref<Transform>(target), property};
    rest.vector = property == ClipProperty::Scale ? target->LocalScale() : target->LocalPosition();
    rest.rotation = target->LocalRotation();
    _rest.push_back(rest);
    return static_cast<int>(_rest.size() - 1);
}

void Animator::Gather(int index, float time, bool intoTo) {
    const Binding& binding = BindingOf(index);
    if (!binding.clip) return;
    const float local = binding.clip->LocalTime(time);
    for (std::size_t i = 0; i < binding.slots.size(); ++i) {
        const int slot = binding.slots[i];
        if (slot < 0) continue;
        // Two curves of one clip on the same property share this channel, and the later curve
        // wins.
        Channel& channel = _channels[static_cast<std::size_t>(slot)];
        (intoTo ? channel.to : channel.from) = binding.clip->curves[i].Evaluate(local);
        (intoTo ? channel.hasTo : channel.hasFrom) = true;
    }
}

void Animator::ApplyPose() {
    if (_current.index < 0 || !GetGameObject().IsAlive()) return;
    const bool fading = _next.index >= 0 && _fadeDuration > 0.0f;
    // Binding first: it may add rest slots, which are read before any pose is written.
    BindingOf(_current.index);
    if (fading) BindingOf(_next.index);
    // Sized after both bindings, since either may have added the slots that Gather uses as
    // indices. The fresh channels also clear the flags of the previous pose.
    _channels.assign(_rest.size(), Channel{});
    Gather(_current.index, _current.time, false);
    if (fading) Gather(_next.index, _next.time, true);
    const float weight = fading ? std::clamp(_fadeElapsed / _fadeDuration, 0.0f, 1.0f) : 0.0f;

    // A property that one side of a blend (or the whole state) does not
    // animate takes its rest value, so no state leaves another's pose behind.
    for (std::size_t i = 0; i < _rest.size(); ++i) {
        // Slots of states that are not playing are written too, so a change other code makes to a
        // bound property lasts only until the next pose.
        const RestValue& rest = _rest[i];
        Transform* t = rest.transform.Get();
        if (!t) continue;
        const Channel& channel = _channels[i];
        if (rest.property == ClipProperty::Rotation) {
            // Angles become quaternions before the blend, so a fade between states turns along the
            // shorter arc, unlike the keys within a clip.
            const glm::quat a = channel.hasFrom ? EulerToQuat(channel.from) : rest.rotation;
            const glm::quat b = channel.hasTo ? EulerToQuat(channel.to) : rest.rotation;
            t->SetLocalRotation(fading ? glm::slerp(a, b, weight) : a);
            continue;
        }
        const glm::vec3 a = channel.hasFrom ? channel.from : rest.vector;
        const glm::vec3 b = channel.hasTo ? channel.to : rest.vector;
        const glm::vec3 value = fading ? glm::mix(a, b, weight) : a;
        if (rest.property == ClipProperty::Position)
            t->SetLocalPosition(value);
        else
            t->SetLocalScale(value);
    }
}

}  // namespace engine
