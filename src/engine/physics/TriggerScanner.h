#pragma once
// The engine's own trigger tests, for what Box2D leaves out:
// - Box2D makes no contacts unless one body is dynamic, so a kinematic
//   bullet's trigger would never see a static wall or a kinematic saw. The
//   overlap pass finds every such trigger pair that overlaps after a step.
// - A body moved by code jumps from its old pose to the new one. The sweep
//   casts its shapes along that move, so a small fast trigger cannot pass a
//   thin collider between two steps unseen.
// Both read the world only; they run outside b2World::Step.

#include <utility>
#include <vector>

class b2Body;
class b2World;
struct b2Transform;

namespace engine {

class Collider;
class ContactTracker;

class TriggerScanner {
public:
    /// Overlapping pairs with a trigger where neither body is dynamic.
    static std::vector<std::pair<Collider*, Collider*>> FindUntrackedOverlaps(b2World& world,
                                                                              const ContactTracker& tracker);
    /// Marks the trigger pairs met while `body` moved in a straight line from
    /// `from` to its current transform (pairs overlapping at `from` are left alone).
    static void Sweep(b2World& world, b2Body& body, const b2Transform& from, ContactTracker& tracker);
};

}  // namespace engine
