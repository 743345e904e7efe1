#pragma once
// Collects contact and trigger entries during a physics step and delivers
// them after it (see CollisionHandler.h for who receives what).
//
// Entries are tracked per pair of colliders, so a collider built from several
// Box2D fixtures (a capsule) enters once. A pair can be held by Box2D's
// contacts, by the engine's own overlap pass (trigger pairs Box2D does not
// make: kinematic against static or kinematic) and by sweeps of triggers
// moved by code. It enters when the first of these begins; it is forgotten at
// the end of a step in which nothing holds it, so a rebuilt shape that still
// touches does not enter again. Only Box2D callbacks run inside b2World::Step,
// and they only record.

#include <box2d/b2_math.h>
#include <box2d/b2_world_callbacks.h>

#include <cstdint>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

class Collider;
class RigidBody;
struct PhysicsSettings;

/// One entry of a pair, as recorded during the step.
struct ContactEvent {
    bool IsTrigger = false;
    Ref<Collider> A;
    Ref<Collider> B;
    Ref<RigidBody> BodyA;
    Ref<RigidBody> BodyB;
    int PointCount = 0;
    b2Vec2 Points[2];
    float Separations[2] = {0.0f, 0.0f};
    /// From A towards B.
    b2Vec2 Normal{0.0f, 0.0f};
    b2Vec2 VelocityA{0.0f, 0.0f};
    b2Vec2 VelocityB{0.0f, 0.0f};
};

class ContactTracker final : public b2ContactListener, public b2ContactFilter {
public:
    /// `settings` is read at each filter call and must outlive the tracker.
    explicit ContactTracker(const PhysicsSettings& settings) : _settings(&settings) {}

    /// The layer collision matrix for two colliders (by the layers the filter last saw).
    bool LayersCollide(const Collider& a, const Collider& b) const;

    /// Keeps the pair from colliding until Unignore (a no-op for a pair already ignored).
    void Ignore(Collider& a, Collider& b);
    void Unignore(const Collider& a, const Collider& b);
    /// True while the pair is ignored.
    bool IsIgnored(const Collider& a, const Collider& b) const;
    /// The ignored pairs, each once.
    const std::vector<std::pair<Collider*, Collider*>>& IgnoredPairs() const { return _ignored; }

    // Box2D callbacks.
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;
    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    /// Trigger pairs the overlap pass found overlapping now (replaces the last set).
    void SetOverlapPairs(const std::vector<std::pair<Collider*, Collider*>>& pairs);
    /// A trigger pair met on the path of a body moved by code.
    void MarkSwept(Collider& a, Collider& b);
    /// True while the pair is held by anything.
    bool IsTracked(const Collider& a, const Collider& b) const;
    /// Drops every pair of a collider that leaves the world, ignored ones included.
    void Forget(const Collider& collider);
    /// End of a step: sweeps no longer hold pairs; pairs held by nothing are forgotten.
    void EndStep();

    /// The entries recorded since the last call, in the order they began.
    std::vector<ContactEvent> TakeEvents();
    /// Calls the handlers of both sides of each entry.
    static void Deliver(const std::vector<ContactEvent>& events);

private:
    struct PairState {
        int Touching = 0;  // Box2D contacts that touch
        bool Overlap = false;
        bool Swept = false;
        bool Held() const { return Touching > 0 || Overlap || Swept; }
    };

    static std::uint64_t Key(const Collider& a, const Collider& b);
    static ContactEvent MakeEvent(bool trigger, Collider& a, Collider& b);
    /// Finds or makes the pair's state; `inserted` tells whether it is new.
    PairState& Track(const Collider& a, const Collider& b, bool& inserted);
    /// Records an entry without contact points (trigger pairs of the engine's own passes).
    void RecordTriggerEntry(Collider& a, Collider& b);

    const PhysicsSettings* _settings;
    std::unordered_map<std::uint64_t, PairState> _pairs;
    std::vector<std::uint64_t> _overlapKeys;
    std::vector<ContactEvent> _events;
    // Few at a time (the pieces of recent cuts): a list is quicker than a map.
    std::vector<std::pair<Collider*, Collider*>> _ignored;
};

}  // namespace engine
