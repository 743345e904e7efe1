/*
 * Turns overlapping sources of contact into one entry per pair of colliders, and later into
 * handler calls. Box2D callbacks, the overlap pass and sweeps all go through Track, which reports
 * whether the pair is new; only a new pair records an event. EndStep drops pairs that nothing
 * holds, which lets them enter again. TakeEvents hands the recorded events over, and Deliver calls
 * the handlers on both sides.
 */
#include "engine/physics/ContactTracker.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/CollisionHandler.h"
#include "engine/physics/PhysicsSettings.h"
#include "engine/physics/RigidBody.h"

namespace engine {

namespace {

// Requires the fixture's user data to hold the address of its Collider; the filter and the contact
// callbacks all rely on this.
Collider& ColliderOf(b2Fixture* fixture) {
    return *reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
}

// Calls the handlers of one object; stops when `other` is destroyed on the way.
template <class Call>
void CallHandlers(GameObject& receiver, const Ref<Collider>& other, const Call& call) {
    if (!receiver.IsAlive() || !receiver.ActiveInHierarchy()) return;
    // The pointers are copied first because a handler may add components, which would change the
    // list during the walk.
    std::vector<Component*> components;
    for (const auto& c : receiver.Components()) components.push_back(c.get());
    for (Component* component : components) {
        // Checked before each component, since the handler called just before may have destroyed
        // the other collider.
        if (!other) return;
        if (!component->IsAlive() || !component->HasStarted() || !component->IsActiveAndEnabled()) continue;
        if (auto* handler = dynamic_cast<CollisionHandler*>(component)) call(*handler);
    }
}

// Delivers one event as seen from A or from B. An earlier handler may have destroyed either
// collider, so both references are tested before use.
void DeliverSide(const ContactEvent& event, bool sideA) {
    const Ref<Collider>& self = sideA ? event.A : event.B;
    const Ref<Collider>& other = sideA ? event.B : event.A;
    const Ref<RigidBody>& selfBody = sideA ? event.BodyA : event.BodyB;
    const Ref<RigidBody>& otherBody = sideA ? event.BodyB : event.BodyA;
    if (!self || !other) return;

    std::vector<GameObject*> receivers{&self->GetGameObject()};
    // The body's object is added only when it differs from the collider's own; otherwise its
    // handlers would run twice for one event.
    if (RigidBody* body = selfBody.Get(); body && &body->GetGameObject() != receivers[0])
        receivers.push_back(&body->GetGameObject());

    if (event.IsTrigger) {
        for (GameObject* receiver : receivers)
            CallHandlers(*receiver, other, [&](CollisionHandler& h) { h.OnTriggerEnter(*other.Get()); });
        return;
    }
    Collision collision;
    collision.ThisCollider = self.Get();
    collision.Other = other.Get();
    collision.OtherObject = &other->GetGameObject();
    collision.OtherBody = otherBody.Get();
    const float z = self->GetTransform().Position().z;
    // The receiver expects a normal pointing towards itself. With a recorded normal of (1, 0),
    // side A gets (-1, 0) and side B gets (1, 0).
    const float sign = sideA ? -1.0f : 1.0f;  // Box2D's normal points from A to B
    for (int i = 0; i < event.PointCount; ++i) {
        ContactPoint point;
        point.Point = {event.Points[i].x, event.Points[i].y, z};
        point.Normal = {sign * event.Normal.x, sign * event.Normal.y, 0.0f};
        point.Separation = event.Separations[i];
        collision.Contacts.push_back(point);
    }
    const b2Vec2 selfVelocity = sideA ? event.VelocityA : event.VelocityB;
    const b2Vec2 otherVelocity = sideA ? event.VelocityB : event.VelocityA;
    // The difference flips with the side: with A at (3, 0) and B at (1, 0), A sees (2, 0) and B
    // sees (-2, 0).
    collision.RelativeVelocity = {selfVelocity.x - otherVelocity.x, selfVelocity.y - otherVelocity.y, 0.0f};
    for (GameObject* receiver : receivers) {
        CallHandlers(*receiver, other, [&](CollisionHandler& h) {
            collision.Other = other.Get();
            h.OnCollisionEnter(collision);
        });
    }
}

}  // namespace

ContactEvent ContactTracker::MakeEvent(bool trigger, Collider& a, Collider& b) {
    ContactEvent event;
    event.IsTrigger = trigger;
    event.A = Ref<Collider>(a);
    event.B = Ref<Collider>(b);
    event.BodyA = Ref<RigidBody>(a._body);
    event.BodyB = Ref<RigidBody>(b._body);
    return event;
}

// Puts the smaller id in the low 32 bits, so the order of the arguments doesn't matter: ids 7 and
// 3 give (7 << 32) | 3 either way. Forget takes the key apart by the same layout.
std::uint64_t ContactTracker::Key(const Collider& a, const Collider& b) {
    const std::uint64_t low = std::min(a._id, b._id);
    const std::uint64_t high = std::max(a._id, b._id);
    return (high << 32) | low;
}

bool ContactTracker::LayersCollide(const Collider& a, const Collider& b) const {
    return _settings->Collides(a._layer, b._layer);
}

bool ContactTracker::ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) {
    const Collider& a = ColliderOf(fixtureA);
    const Collider& b = ColliderOf(fixtureB);
    return LayersCollide(a, b) && !IsIgnored(a, b);
}

// A pair is stored in the order given, so IsIgnored and Unignore compare both orders.
void ContactTracker::Ignore(Collider& a, Collider& b) {
    if (&a == &b || IsIgnored(a, b)) return;
    _ignored.emplace_back(&a, &b);
}

void ContactTracker::Unignore(const Collider& a, const Collider& b) {
    std::erase_if(_ignored, [&](const auto& pair) {
        return (pair.first == &a && pair.second == &b) || (pair.first == &b && pair.second == &a);
    });
}

bool ContactTracker::IsIgnored(const Collider& a, const Collider& b) const {
    for (const auto& [x, y] : _ignored)
        if ((x == &a && y == &b) || (x == &b && y == &a)) return true;
    return false;
}

ContactTracker::PairState& ContactTracker::Track(const Collider& a, const Collider& b, bool& inserted) {
    auto [it, isNew] = _pairs.try_emplace(Key(a, b));
    inserted = isNew;
    return it->second;
}

void ContactTracker::RecordTriggerEntry(Collider& a, Collider& b) {
    _events.push_back(MakeEvent(true, a, b));
}

// Counts each touching fixture pair, but records an event only for the first hold on the collider
// pair. The contact's data is copied here because the event is delivered after the step, when the
// contact may be gone.
void ContactTracker::BeginContact(b2Contact* contact) {
    b2Fixture* fixtureA = contact->GetFixtureA();
    b2Fixture* fixtureB = contact->GetFixtureB();
    Collider& a = ColliderOf(fixtureA);
    Collider& b = ColliderOf(fixtureB);
    bool inserted = false;
    PairState& state = Track(a, b, inserted);
    ++state.Touching;
    if (!inserted) return;

    const bool trigger = fixtureA->IsSensor() || fixtureB->IsSensor();
    ContactEvent event = MakeEvent(trigger, a, b);
    if (!trigger) {
        b2WorldManifold world;
        contact->GetWorldManifold(&world);
        // Only the first pointCount entries of the world manifold are filled in, so the loop stops
        // there.
        event.PointCount = contact->GetManifold()->pointCount;
        for (int i = 0; i < event.PointCount; ++i) {
            event.Points[i] = world.points[i];
            event.Separations[i] = world.separations[i];
        }
        event.Normal = world.normal;
        event.VelocityA = fixtureA->GetBody()->GetLinearVelocity();
        event.VelocityB = fixtureB->GetBody()->GetLinearVelocity();
    }
    _events.push_back(std::move(event));
}

void ContactTracker::EndContact(b2Contact* contact) {
    auto it = _pairs.find(Key(ColliderOf(contact->GetFixtureA()), ColliderOf(contact->GetFixtureB())));
    // The pair may already have been dropped by Forget, and the count must not fall below zero, or
    // a later touch would not register as holding.
    if (it != _pairs.end() && it->second.Touching > 0) --it->second.Touching;
}

// Compares the new set with the last one. If the last keys were 5 and 9 and the new ones are 9 and
// 12, then 12 gains the overlap hold, 9 keeps it and 5 loses it. An entry is recorded for 12 only
// if nothing else held that pair already.
void ContactTracker::SetOverlapPairs(const std::vector<std::pair<Collider*, Collider*>>& pairs) {
    std::vector<std::uint64_t> keys;
    keys.reserve(pairs.size());
    for (auto [a, b] : pairs) {
        keys.push_back(Key(*a, *b));
        bool inserted = false;
        PairState& state = Track(*a, *b, inserted);
        state.Overlap = true;
        if (inserted) RecordTriggerEntry(*a, *b);
    }
    // Sorted for the binary search below.
    std::sort(keys.begin(), keys.end());
    for (std::uint64_t old : _overlapKeys) {
        if (std::binary_search(keys.begin(), keys.end(), old)) continue;
        // Forget leaves _overlapKeys alone, so an old key may have no pair any more.
        if (auto it = _pairs.find(old); it != _pairs.end()) it->second.Overlap = false;
    }
    _overlapKeys = std::move(keys);
}

// The hold lasts until EndStep, long enough for several sweeps in one step to record a single
// entry.
void ContactTracker::MarkSwept(Collider& a, Collider& b) {
    bool inserted = false;
    PairState& state = Track(a, b, inserted);
    state.Swept = true;
    if (inserted) RecordTriggerEntry(a, b);
}

bool ContactTracker::IsTracked(const Collider& a, const Collider& b) const {
    auto it = _pairs.find(Key(a, b));
    return it != _pairs.end() && it->second.Held();
}

// Needs the collider's id unchanged since its pairs were tracked. The id can sit in either half of
// a key, so both are tested. Recorded events stay queued; DeliverSide skips them if the collider
// is destroyed.
void ContactTracker::Forget(const Collider& collider) {
    std::erase_if(_ignored,
                  [&](const auto& pair) { return pair.first == &collider || pair.second == &collider; });
    const std::uint64_t id = collider._id;
    std::erase_if(_pairs, [id](const auto& entry) {
        return (entry.first & 0xFFFFFFFFu) == id || (entry.first >> 32) == id;
    });
}

void ContactTracker::EndStep() {
    for (auto it = _pairs.begin(); it != _pairs.end();) {
        // Cleared before the test, so a pair held only by a sweep is erased now and can enter
        // again in a later step.
        it->second.Swept = false;
        if (it->second.Held())
            ++it;
        else
            it = _pairs.erase(it);
    }
}

std::vector<ContactEvent> ContactTracker::TakeEvents() {
    std::vector<ContactEvent> events;
    // Swapping empties the queue, so entries recorded while this batch is being delivered wait for
    // the next call.
    events.swap(_events);
    return events;
}

void ContactTracker::Deliver(const std::vector<ContactEvent>& events) {
    for (const ContactEvent& event : events) {
        DeliverSide(event, true);
        DeliverSide(event, false);
    }
}

}  // namespace engine
