#pragma once
// Animation state machine of one model: named states, each playing a
// keyframe clip on the model's child transforms, on layer 0.
//
//   animator.Play("Dying", 0, 0.0f);          // from the start, at once
//   animator.CrossFade("Walking", 0.5f, 0);   // blend over half the current clip
//   animator.SetFloat("Speed", 0.0f);         // states with speedParameter "Speed" hold still
//   animator.CrossFade(0, 0.0f);              // hash 0: restart the current state
//
// Timing: the animator advances in LateUpdate by the frame's scaled delta.
// A state's time runs at `speed` times its speed parameter (when it names
// one). A cross-fade lasts normalizedDuration × the length of the state being
// left, in seconds of game time; both states advance while it runs and the
// pose blends linearly from one to the other. Cross-fading to the state that
// is already playing (or to hash 0) restarts it. The default state (or the
// first one) plays from the moment the animator is enabled.
//
// Each state's curve paths are bound to the transforms below the animator
// the first time the state is posed (again only when its clip changes), so
// a frame walks no path strings. A bound transform that is destroyed is
// skipped; one added later under a path that named nothing is not picked up.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/render/AnimationClip.h"

namespace engine {

struct AnimatorState {
    std::string name;
    /// Asset path under assets/animations; empty: the state holds the model's rest pose.
    AssetRef<AnimationClip> clip;
    /// Playback rate factor.
    float speed = 1.0f;
    /// Float parameter multiplied into the rate ("Speed"); empty: none.
    std::string speedParameter;

    void VisitFields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("clip", clip);
        v.Field("speed", speed);
        v.Field("speedParameter", speedParameter);
    }
};

struct AnimatorParameter {
    std::string name;
    float value = 0.0f;

    void VisitFields(FieldVisitor& v) {
        v.Field("name", name);
        v.Field("value", value);
    }
};

class Animator final : public Component {
    ENGINE_COMPONENT(Animator)
public:
    /// "Use the current layer / keep the current time" for the optional arguments.
    static constexpr float KEEP_TIME = -std::numeric_limits<float>::infinity();

    std::vector<AnimatorState> states;
    /// State played from the start; empty: the first state.
    std::string defaultState;
    std::vector<AnimatorParameter> parameters;

    /// Stable hash of a state name (never 0 for a non-empty name; 0 means "the current state").
    static int StringToHash(std::string_view name);

    /// Switches to `state` at once. `normalizedTime` (0 = start, 1 = one clip
    /// length) sets its time; KEEP_TIME leaves a state that is already playing
    /// alone and starts another from 0. Layer −1 or 0.
    void Play(const std::string& state, int layer = -1, float normalizedTime = KEEP_TIME);
    void Play(int stateHash, int layer = -1, float normalizedTime = KEEP_TIME);
    /// Blends to `state` over `normalizedDuration` × the current state's length.
    /// The new state starts at `normalizedTimeOffset` (KEEP_TIME: 0).
    void CrossFade(const std::string& state, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = KEEP_TIME);
    void CrossFade(int stateHash, float normalizedDuration, int layer = -1,
                   float normalizedTimeOffset = KEEP_TIME);

    /// Float parameters; an unknown name logs a warning (set) or reads 0 (get).
    void SetFloat(const std::string& name, float value);
    float GetFloat(const std::string& name) const;

    /// Adds a state in code (tests, tools); returns it.
    AnimatorState& AddState(const std::string& name, std::shared_ptr<AnimationClip> clip, float speed = 1.0f,
                            const std::string& speedParameter = "");

    /// Name of the state playing (the one being left during a cross-fade); "" when none.
    const std::string& CurrentStateName() const;
    /// Time of the current state in clip lengths (grows past 1 on a looping clip).
    float CurrentNormalizedTime() const;
    bool IsInTransition() const { return _next.index >= 0; }
    /// State being faded in; "" when no cross-fade runs.
    const std::string& NextStateName() const;
    bool HasState(const std::string& name) const { return FindState(name) >= 0; }

    /// Advances by `dt` seconds and applies the pose (LateUpdate does this every frame).
    void Advance(float dt);

    void VisitFields(FieldVisitor& v) override {
        v.Field("states", states);
        v.Field("defaultState", defaultState);
        v.Field("parameters", parameters);
    }

protected:
    void OnEnable() override;
    void LateUpdate() override;

private:
    struct Playing {
        int index = -1;
        float time = 0.0f;  // seconds of clip time played
    };
    // Authored value of one animated property, taken the first time a clip drives it.
    struct RestValue {
        Ref<Transform> transform;
        ClipProperty property = ClipProperty::Position;
        glm::vec3 vector{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    };
    // A state's clip with its curves bound: per curve, the index in _rest of
    // the property it drives, or -1 when its path names no transform.
    struct Binding {
        const AnimationClip* clip = nullptr;
        bool bound = false;
        std::vector<int> slots;
    };
    // What the two sides of a blend give one rest slot in this pose.
    struct Channel {
        glm::vec3 from{0.0f};
        glm::vec3 to{0.0f};
        bool hasFrom = false;
        bool hasTo = false;
    };

    int FindState(const std::string& name) const;
    int FindState(int hash) const;
    bool CheckLayer(int layer) const;
    float StateLength(int index) const;
    float StateRate(int index) const;
    void StartDefaultState(bool warnIfMissing);
    void PlayIndex(int index, float normalizedTime);
    void CrossFadeIndex(int index, float normalizedDuration, float normalizedTimeOffset);
    Transform* Resolve(const std::string& path) const;
    /// The binding of state `index`, made (or remade for a new clip) here.
    const Binding& BindingOf(int index);
    /// The rest slot of `property` on `target`, taken now if new; -1 for no target.
    int RestSlot(Transform* target, ClipProperty property);
    /// Evaluates the state's curves at `time` into one side of _channels.
    void Gather(int index, float time, bool intoTo);
    void ApplyPose();

    Playing _current;
    Playing _next;
    float _fadeElapsed = 0.0f;
    float _fadeDuration = 0.0f;
    std::vector<RestValue> _rest;
    std::vector<Binding> _bindings;  // by state index
    std::vector<Channel> _channels;  // by rest slot, rebuilt by every pose
};

}  // namespace engine
