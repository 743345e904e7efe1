// Contact and trigger entries: once per pair, to both sides and to the body's
// object, the engine's own trigger tests for pairs Box2D does not make, and
// delivery of a whole step's entries.
#include "PhysicsFixture.h"

using namespace engine;
using namespace engine::test;

namespace {

class Contacts : public PhysicsTest {};

/// Moves its object by a fixed offset every physics step (a bullet, a saw).
class Mover : public Component {
    ENGINE_COMPONENT(Mover)
public:
    // Units for each physics step, not for each second. It is zero until the test sets it, so an
    // unset mover stays put.
    glm::vec3 step{0.0f};

protected:
    // Writing the position makes the object jump without any velocity, so Box2D sees no movement
    // between the two places and cannot report what lay in between.
    void FixedUpdate() override { GetTransform().SetPosition(GetTransform().Position() + step); }
};

}  // namespace

TEST_F(Contacts, TriggerReportsEachEntryOnceToBothSides) {
    // A falling box and a falling capsule (three Box2D fixtures) pass through
    // a static trigger volume.
    GameObject& zone = Box("Zone", {0, 0, 0}, {10, 2, 1}, true);
    auto& zoneLog = zone.AddComponent<ContactRecorder>();
    RigidBody& box = BodyBox("Box", {-2, 3, 0}, {1, 1, 1});
    auto& boxLog = box.GetGameObject().AddComponent<ContactRecorder>();
    GameObject& capsuleObject = engine.CreateGameObject("Capsule");
    capsuleObject.GetTransform().SetPosition({2, 3, 0});
    // Laid on its side by a turn within the plane. Its three shapes may touch the zone at
    // different moments, yet they must count as one collider.
    capsuleObject.GetTransform().SetEulerAngles({0, 0, 90});
    auto& capsule = capsuleObject.AddComponent<CapsuleCollider>();
    capsuleObject.AddComponent<RigidBody>();
    auto& capsuleLog = capsuleObject.AddComponent<ContactRecorder>();

    Steps(100);

    ASSERT_LT(box.GetTransform().Position().y, -3.0f) << "a trigger stops nothing";
    // One entry for each body: neither a longer stay nor a further shape of the same collider adds
    // another.
    EXPECT_EQ(zoneLog.triggers.size(), 2u);
    EXPECT_EQ(zoneLog.TriggersFrom(ColliderOf(box.GetGameObject())), 1);
    EXPECT_EQ(zoneLog.TriggersFrom(capsule), 1);
    EXPECT_EQ(boxLog.triggers.size(), 1u);
    EXPECT_EQ(boxLog.TriggersFrom(ColliderOf(zone)), 1);
    EXPECT_EQ(capsuleLog.TriggersFrom(ColliderOf(zone)), 1);
    EXPECT_TRUE(zoneLog.collisions.empty());
}

TEST_F(Contacts, EntriesReachTheColliderObjectAndTheBodyObjectWhenStartedAndEnabled) {
    Box("Floor", {0, 0, 0}, {10, 1, 1});
    RigidBody& body = BodyBox("Body", {0, 3, 0}, {0.2f, 0.2f, 0.2f});
    auto& bodyLog = body.GetGameObject().AddComponent<ContactRecorder>();
    auto& disabledLog = body.GetGameObject().AddComponent<ContactRecorder>();
    disabledLog.SetEnabled(false);
    GameObject& foot = engine.CreateGameObject("Foot", &body.GetTransform());
    // The foot's unit box reaches 1.0 below the body's centre, while the body's own box reaches
    // 0.1, so the foot alone touches the floor.
    foot.GetTransform().SetLocalPosition({0, -0.5f, 0});
    auto& footBox = foot.AddComponent<BoxCollider>();
    auto& footLog = foot.AddComponent<ContactRecorder>();

    Steps(100);

    ASSERT_EQ(footLog.collisions.size(), 1u);
    EXPECT_EQ(footLog.collisions[0].ThisCollider, &footBox);
    ASSERT_EQ(bodyLog.collisions.size(), 1u);
    // The entry is passed on to the body's object but still names the foot's box as the collider
    // that was touched.
    EXPECT_EQ(bodyLog.collisions[0].ThisCollider, &footBox);
    EXPECT_TRUE(disabledLog.collisions.empty());

    // A handler made after the entry began but before its first frame hears nothing.
    body.GetTransform().SetPosition({3, 3, 0});
    auto& lateLog = foot.AddComponent<ContactRecorder>();
    EXPECT_FALSE(lateLog.HasStarted());
    Steps(100);
    EXPECT_EQ(footLog.collisions.size(), 2u);
    // The late recorder missed the first landing but had started by the second, so it has one
    // entry where the foot's older recorder has two.
    EXPECT_EQ(lateLog.collisions.size(), 1u) << "started in the next frame, before the landing";
}

TEST_F(Contacts, KinematicTriggerMeetsStaticAndKinematicColliders) {
    // Box2D makes no contacts without a dynamic body; the engine finds these
    // pairs itself, also when the trigger jumps across a thin wall in one step.
    struct Case {
        const char* name;
        bool kinematicWall;
        float stepLength;
        bool byVelocity;  // moved by Box2D rather than by code
    };
    // A step of 0.05 is half the wall's thickness, so the trigger overlaps the wall on the way. A
    // step of 1.0 takes it from x = -0.55 to 0.45, over a wall that reaches from -0.05 to 0.05,
    // without ever overlapping it at the end of a step.
    const Case cases[] = {
        {"slow past a static wall", false, 0.05f, false},
        {"fast across a static wall", false, 1.0f, false},
        {"slow past a kinematic saw", true, 0.05f, false},
        {"fast across a kinematic saw", true, 1.0f, false},
        {"by velocity past a static wall", false, 0.05f, true},
        {"by velocity past a kinematic saw", true, 0.05f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject& wall = Box("Wall", {0, 0, 0}, {0.1f, 2, 1});
        if (c.kinematicWall) wall.AddComponent<RigidBody>().SetKinematic(true);
        auto& wallLog = wall.AddComponent<ContactRecorder>();
        GameObject& bullet = Box("Bullet", {-2.55f, 0, 0}, {0.1f, 0.1f, 0.1f}, true);
        auto& body = bullet.AddComponent<RigidBody>();
        body.SetKinematic(true);
        // Dividing by the step time turns units per step into units per second: 0.05 / 0.02 is
        // 2.5. Both ways of moving thus cover the same ground in each step.
        if (c.byVelocity)
            body.SetVelocity({c.stepLength / Engine::FIXED_STEP, 0, 0});
        else
            bullet.AddComponent<Mover>().step = {c.stepLength, 0, 0};
        auto& bulletLog = bullet.AddComponent<ContactRecorder>();

        // Covers 5 units whatever the step length, 100 short steps or 5 long ones, and ends near x
        // = 2.45.
        Steps(static_cast<int>(5.0f / c.stepLength));

        ASSERT_GT(bullet.GetTransform().Position().x, 2.0f);
        // The slow cases overlap the wall for several steps in a row and must still report a
        // single entry.
        EXPECT_EQ(bulletLog.TriggersFrom(ColliderOf(wall)), 1);
        EXPECT_EQ(wallLog.TriggersFrom(ColliderOf(bullet)), 1);
        // All cases use the same positions, so leftovers would meet the next case's objects and
        // spoil its counts.
        Engine::Destroy(wall);
        Engine::Destroy(bullet);
    }
}

TEST_F(Contacts, ColliderWithoutBodyMovedByCodeMeetsAStaticTrigger) {
    GameObject& zone = Box("Zone", {0, 0, 0}, {1, 1, 1}, true);
    auto& zoneLog = zone.AddComponent<ContactRecorder>();
    GameObject& saw = Box("Saw", {-3, 0, 0}, {0.5f, 0.5f, 0.5f});
    saw.AddComponent<Mover>().step = {0.1f, 0, 0};
    // Finds how the engine currently treats a collider. If it has no outline the answer is
    // Dynamic, which none of the checks expects, so a missing collider fails instead of passing
    // unnoticed.
    auto motionOf = [](const Collider& collider) {
        for (const ColliderOutline& outline : Physics::DebugOutlines())
            if (outline.Source == &collider) return outline.BodyMotion;
        return ColliderOutline::Motion::Dynamic;
    };
    EXPECT_EQ(motionOf(ColliderOf(saw)), ColliderOutline::Motion::Static);
    // 60 steps of 0.1 carry the saw from x = -3 to 3, right through the zone between -0.5 and 0.5.
    Steps(60);
    EXPECT_EQ(zoneLog.TriggersFrom(ColliderOf(saw)), 1);
    EXPECT_EQ(ColliderOf(saw).AttachedRigidBody(), nullptr);
    // Being moved by code changed its kind from static to kinematic, although no body component
    // was added. The zone, which never moved, stays static.
    EXPECT_EQ(motionOf(ColliderOf(saw)), ColliderOutline::Motion::Kinematic);
    EXPECT_EQ(motionOf(ColliderOf(zone)), ColliderOutline::Motion::Static);
}

TEST_F(Contacts, EveryEntryOfAStepIsDeliveredWhenAHandlerDisablesACollider) {
    // Two characters fall into a bomb's zone in the same step; the bomb's
    // handler disables its zone at the first entry, the second still arrives.
    GameObject& bomb = Box("Bomb", {0, 0, 0}, {6, 1, 1}, true);
    auto& bombLog = bomb.AddComponent<ContactRecorder>();
    // Takes the zone out of the world while the step's entries are still being handed out, so
    // delivery cannot depend on the zone still being there.
    bombLog.onTrigger = [&](Collider&) { ColliderOf(bomb).SetEnabled(false); };
    // Equal sizes and heights make both boxes reach the zone in the same step; the comparison of
    // step numbers below confirms it, as the test would prove nothing otherwise.
    RigidBody& first = BodyBox("First", {-2, 2, 0}, {1, 1, 1});
    RigidBody& second = BodyBox("Second", {2, 2, 0}, {1, 1, 1});
    auto& firstLog = first.GetGameObject().AddComponent<ContactRecorder>();
    auto& secondLog = second.GetGameObject().AddComponent<ContactRecorder>();

    Steps(50);

    EXPECT_EQ(bombLog.triggers.size(), 2u);
    ASSERT_EQ(firstLog.triggers.size(), 1u);
    ASSERT_EQ(secondLog.triggers.size(), 1u);
    EXPECT_EQ(firstLog.triggers[0].other, &ColliderOf(bomb));
    EXPECT_EQ(secondLog.triggers[0].other, &ColliderOf(bomb));
    EXPECT_EQ(firstLog.triggers[0].step, secondLog.triggers[0].step);
    // The disabling did take effect, so the second entry arrived in spite of it.
    EXPECT_FALSE(ColliderOf(bomb).IsInWorld());
}

TEST_F(Contacts, EntryWhoseOtherColliderIsDestroyedOnTheWayIsDropped) {
    GameObject& zone = Box("Zone", {0, 0, 0}, {6, 1, 1}, true);
    auto& zoneLog = zone.AddComponent<ContactRecorder>();
    RigidBody& first = BodyBox("First", {-2, 2, 0}, {1, 1, 1});
    RigidBody& second = BodyBox("Second", {2, 2, 0}, {1, 1, 1});
    // Whichever box is reported first, the handler destroys the other, so the test does not depend
    // on the order within a step.
    zoneLog.onTrigger = [&](Collider& other) {
        if (&other.GetGameObject() == &first.GetGameObject()) Engine::Destroy(second.GetGameObject());
        if (&other.GetGameObject() == &second.GetGameObject()) Engine::Destroy(first.GetGameObject());
    };
    Steps(50);
    // The second entry was already waiting when its box was destroyed. It must not be delivered,
    // as the handler would be given a dead collider. Being disabled, as in the test before, does
    // not drop an entry; being destroyed does.
    EXPECT_EQ(zoneLog.triggers.size(), 1u);
}

TEST_F(Contacts, RebuiltShapeThatStillTouchesDoesNotEnterAgain) {
    Box("Floor", {0, 0, 0}, {10, 1, 1});
    // Starts exactly at rest height, 0.5 for the floor's top plus 0.5 for half the box.
    RigidBody& box = BodyBox("Box", {0, 1.0f, 0}, {1, 1, 1});
    auto& log = box.GetGameObject().AddComponent<ContactRecorder>();
    Steps(20);
    ASSERT_EQ(log.collisions.size(), 1u);
    // The new scale and the turn out of the plane both change the outline, so Box2D gets new
    // shapes and begins a new contact. The engine has to remember that this pair was already
    // touching.
    box.GetTransform().SetLocalScale({1.5f, 1, 1});
    box.GetTransform().SetEulerAngles({0, 30, 0});
    Steps(20);
    EXPECT_EQ(log.collisions.size(), 1u);

    // Taken out and put back, it enters again.
    box.GetGameObject().SetActive(false);
    // No step runs between the two calls, so leaving the world must itself forget the pair;
    // waiting for the next step to notice would miss it.
    box.GetGameObject().SetActive(true);
    Steps(20);
    EXPECT_EQ(log.collisions.size(), 2u);
}

TEST_F(Contacts, NewTriggerOverASleepingBodyIsEntered) {
    Box("Floor", {0, -0.5f, 0}, {10, 1, 1});
    RigidBody& resting = BodyBox("Resting", {0, 0.5f, 0}, {1, 1, 1});
    auto& recorder = resting.GetGameObject().AddComponent<ContactRecorder>();
    Steps(200);  // settles and falls asleep
    ASSERT_TRUE(resting.IsSleeping());
    // Nothing here moves or wakes the body on purpose, and Box2D leaves sleeping bodies out of its
    // work, so placing the zone has to be enough for the entry to be found.
    GameObject& zone = Box("Zone", {0, 0.5f, 0}, {2, 2, 1}, true);
    Steps(2);
    EXPECT_EQ(recorder.TriggersFrom(ColliderOf(zone)), 1);
}

TEST_F(Contacts, AnIgnoredPairPassesThroughUntilApartThenCollidesAgain) {
    // A box launched upwards from inside a static slab: ignored, it rises out
    // of the slab instead of being pushed out sideways or held; once apart it
    // falls back and lands on the slab.
    GameObject& slab = Box("Slab", {0, 0, 0}, {4, 0.2f, 1});
    auto& slabLog = slab.AddComponent<ContactRecorder>();
    RigidBody& box = BodyBox("Box", {0, 0, 0}, {0.5f, 0.5f, 1});
    World().IgnoreUntilApart(ColliderOf(slab), ColliderOf(box.GetGameObject()));
    // Asked in the opposite order from the call above: a pair has no first or second collider.
    ASSERT_TRUE(World().IsIgnoring(ColliderOf(box.GetGameObject()), ColliderOf(slab)));
    box.SetVelocity({0, 4, 0});
    Steps(6);
    EXPECT_TRUE(slabLog.collisions.empty()) << "no contact while ignored";
    // A solver pushing the overlapping box out could have moved it sideways, so x must still be 0.
    EXPECT_NEAR(box.GetTransform().Position().x, 0.0f, 1e-4f);

    Steps(30);
    // The pair was dropped by the steps themselves; no call here ends the ignoring.
    EXPECT_FALSE(World().IsIgnoring(ColliderOf(slab), ColliderOf(box.GetGameObject()))) << "apart by now";
    Steps(100);
    EXPECT_NEAR(box.GetTransform().Position().y, 0.1f + 0.25f, 0.03f) << "rests on the slab";
    // Just the landing counts. The overlap at the start was ignored and must not appear as an
    // entry later.
    EXPECT_EQ(slabLog.collisions.size(), 1u);
}

TEST_F(Contacts, IgnoredPairsAreInheritedFromAnotherCollider) {
    // The boxes reach from -0.5 to 0.5, 0 to 1 and -0.3 to 0.7 in x, so each overlaps the other
    // two and no pair comes apart during the test.
    GameObject& a = Box("A", {0, 0, 0}, {1, 1, 1});
    GameObject& b = Box("B", {0.5f, 0, 0}, {1, 1, 1});
    GameObject& c = Box("C", {0.2f, 0, 0}, {1, 1, 1});
    Steps(1);
    World().IgnoreUntilApart(ColliderOf(a), ColliderOf(b));
    // B ignores A, so C now ignores A as well. The pair of B and C is not created by this,
    // although those two overlap.
    World().InheritIgnoredPairs(ColliderOf(b), ColliderOf(c));
    EXPECT_TRUE(World().IsIgnoring(ColliderOf(a), ColliderOf(c)));
    EXPECT_FALSE(World().IsIgnoring(ColliderOf(b), ColliderOf(c))) << "only what `from` ignores";
    // Steps are what end an ignored pair, so the two checks after them show that overlapping pairs
    // survive, the inherited one included.
    Steps(2);
    EXPECT_TRUE(World().IsIgnoring(ColliderOf(a), ColliderOf(b))) << "still overlapping";
    EXPECT_TRUE(World().IsIgnoring(ColliderOf(a), ColliderOf(c)));
}
