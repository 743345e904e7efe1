/*
 * Both passes work in two stages: a box query on the world gathers candidate fixtures, then exact
 * shape tests decide. Between the stages they drop fixtures of the same body, pairs without a
 * sensor, and layers the tracker keeps apart. The overlap pass returns its pairs to the caller,
 * while the sweep reports straight to the tracker.
 */
#include "engine/physics/TriggerScanner.h"

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_distance.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_world.h>

#include <algorithm>

#include "engine/physics/Collider.h"
#include "engine/physics/ContactTracker.h"

namespace engine {

namespace {

// Relies on the fixture's user data holding the address of a live Collider.
Collider& ColliderOf(b2Fixture* fixture) {
    return *reinterpret_cast<Collider*>(fixture->GetUserData().pointer);
}

class FixtureQuery final : public b2QueryCallback {
public:
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* fixture) override {
        found.push_back(fixture);
        // Returning false would end the query at the first candidate.
        return true;
    }
};

b2AABB ShapeBounds(const b2Fixture& fixture, const b2Transform& transform) {
    b2AABB box;
    fixture.GetShape()->ComputeAABB(&box, transform, 0);
    return box;
}

bool Overlap(const b2Fixture& a, const b2Transform& ta, const b2Fixture& b, const b2Transform& tb) {
    return b2TestOverlap(a.GetShape(), 0, b.GetShape(), 0, ta, tb);
}

}  // namespace

std::vector<std::pair<Collider*, Collider*>> TriggerScanner::FindUntrackedOverlaps(
    b2World& world, const ContactTracker& tracker) {
    std::vector<std::pair<Collider*, Collider*>> pairs;
    FixtureQuery query;
    for (b2Body* body = world.GetBodyList(); body; body = body->GetNext()) {
        // Starting from kinematic bodies is enough: static partners turn up in the query, and two
        // static bodies are not paired.
        if (body->GetType() != b2_kinematicBody) continue;
        const b2Transform& transform = body->GetTransform();
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            query.found.clear();
            // The query compares bounding boxes only, so a candidate may not touch; Overlap
            // settles that below.
            world.QueryAABB(&query, ShapeBounds(*fixture, transform));
            Collider& self = ColliderOf(fixture);
            for (b2Fixture* other : query.found) {
                b2Body* otherBody = other->GetBody();
                if (otherBody == body || otherBody->GetType() == b2_dynamicBody) continue;
                if (!fixture->IsSensor() && !other->IsSensor()) continue;
                Collider& them = ColliderOf(other);
                if (&them == &self || !tracker.LayersCollide(self, them)) continue;
                // A kinematic pair is seen from both bodies; keep it once.
                const bool seen = std::any_of(pairs.begin(), pairs.end(), [&](const auto& p) {
                    return (p.first == &self && p.second == &them) || (p.first == &them && p.second == &self);
                });
                // This also keeps one entry when colliders built of several fixtures touch at more
                // than one of them.
                if (seen) continue;
                if (Overlap(*fixture, transform, *other, otherBody->GetTransform()))
                    pairs.emplace_back(&self, &them);
            }
        }
    }
    return pairs;
}

// The body must already stand at its new pose, with the old one saved by the caller as `from`.
void TriggerScanner::Sweep(b2World& world, b2Body& body, const b2Transform& from, ContactTracker& tracker) {
    const b2Transform& to = body.GetTransform();
    const b2Vec2 translation = to.p - from.p;
    FixtureQuery query;
    for (b2Fixture* fixture = body.GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        b2AABB box;
        // Joining the boxes of both poses makes colliders lying between them candidates too.
        box.Combine(ShapeBounds(*fixture, from), ShapeBounds(*fixture, to));
        query.found.clear();
        world.QueryAABB(&query, box);
        Collider& self = ColliderOf(fixture);
        b2DistanceProxy moving;
        moving.Set(fixture->GetShape(), 0);
        for (b2Fixture* other : query.found) {
            b2Body* otherBody = other->GetBody();
            if (otherBody == &body) continue;
            if (!fixture->IsSensor() && !other->IsSensor()) continue;
            Collider& them = ColliderOf(other);
            if (&them == &self || !tracker.LayersCollide(self, them)) continue;
            const b2Transform& otherTransform = otherBody->GetTransform();
            b2Transform start = from;
            // The cast only translates, so the final rotation is used along the whole path, the
            // start test included.
            start.q = to.q;
            if (Overlap(*fixture, start, *other, otherTransform)) continue;
            bool met = Overlap(*fixture, to, *other, otherTransform);
            // Without translation there is no path to cast, and the test at the end pose decides
            // alone.
            if (!met && translation.LengthSquared() > 0.0f) {
                b2ShapeCastInput input;
                input.proxyA.Set(other->GetShape(), 0);
                input.proxyB = moving;
                input.transformA = otherTransform;
                input.transformB = start;
                input.translationB = translation;
                b2ShapeCastOutput output;
                // Lambda is the fraction of the move at first touch: a 10 unit move that meets a
                // wall after 4 gives 0.4.
                met = b2ShapeCast(&output, &input) && output.lambda <= 1.0f;
            }
            if (met) tracker.MarkSwept(self, them);
        }
    }
}

}  // namespace engine
