// Physics components as assets: registered by type name, their fields named
// once for loading and copying, and copies that simulate on their own.
#include "PhysicsFixture.h"
#include "engine/core/ComponentRegistry.h"

using namespace engine;
using namespace engine::test;

namespace {

class PhysicsAssets : public PhysicsTest {};

/// Collects the names a component's VisitFields gives.
class NameCollector final : public FieldVisitor {
public:
    // Kept in visiting order, which the test compares too. The values are neither read nor
    // changed.
    std::vector<std::string> names;
    void Value(const char* n, bool&) override { names.emplace_back(n); }
    void Value(const char* n, int&) override { names.emplace_back(n); }
    void Value(const char* n, float&) override { names.emplace_back(n); }
    void Value(const char* n, std::string&) override { names.emplace_back(n); }
    void Value(const char* n, glm::vec2&) override { names.emplace_back(n); }
    void Value(const char* n, glm::vec3&) override { names.emplace_back(n); }
    void Value(const char* n, glm::vec4&) override { names.emplace_back(n); }
    void Value(const char* n, glm::quat&) override { names.emplace_back(n); }
    void Reference(const char* n, RefSlot&) override { names.emplace_back(n); }
    void Asset(const char* n, AssetSlot&) override { names.emplace_back(n); }
    void List(const char* n, ListSlot&) override { names.emplace_back(n); }
    // Adds the record's own name and does not go into it, so a nested record counts as one field.
    void Nested(const char* n, RecordSlot&) override { names.emplace_back(n); }
};

// The component cannot be const, because a visitor is given its fields by mutable reference, the
// same way a loader would fill them.
std::vector<std::string> FieldNames(Component& component) {
    NameCollector collector;
    component.VisitFields(collector);
    return collector.names;
}

}  // namespace

TEST(PhysicsRegistry, RegistersEveryComponentWithItsFields) {
    // A local registry, so the result depends on this one registration call and not on what other
    // tests have registered.
    ComponentRegistry registry;
    RegisterPhysicsComponents(registry);
    using Names = std::vector<std::string>;
    // Names are compared in order, so adding, renaming or moving a field in VisitFields means
    // changing its row here. The three colliders begin with the same four shared fields, followed
    // by those of their own shape.
    const std::pair<const char*, Names> expected[] = {
        {"RigidBody",
         {"isKinematic", "mass", "gravityScale", "freezeRotation", "maxDepenetrationVelocity",
          "linearDamping", "angularDamping"}},
        {"BoxCollider", {"isTrigger", "center", "friction", "bounciness", "size"}},
        {"SphereCollider", {"isTrigger", "center", "friction", "bounciness", "radius"}},
        {"CapsuleCollider",
         {"isTrigger", "center", "friction", "bounciness", "radius", "height", "direction"}},
        {"HingeJoint",
         {"connectedBody", "anchor", "autoConfigureConnectedAnchor", "connectedAnchor", "enableCollision"}},
    };
    for (const auto& [type, fields] : expected) {
        auto component = registry.Create(type);
        ASSERT_NE(component, nullptr) << type;
        // Compares characters rather than pointers, since the two names need not be the same
        // literal.
        EXPECT_STREQ(component->TypeName(), type);
        EXPECT_EQ(FieldNames(*component), fields) << type;
    }
}

TEST_F(PhysicsAssets, TemplateCopiesSimulateWithTheirAuthoredFields) {
    // A template outside the scene (no life-cycle calls, no world) copied twice.
    auto prefab = GameObject::CreateDetached("Crate");
    prefab->SetLayer(8);
    auto& body = prefab->AddComponent<RigidBody>();
    // Without gravity the copies stay where they are put, which lets the position be compared
    // exactly and keeps the second copy in the ray's path.
    body.SetGravityScale(0.0f);
    body.SetMass(4.0f);
    auto& box = prefab->AddComponent<BoxCollider>();
    // The width of 2 returns in the ray check below, where half of it shortens the distance.
    box.SetSize({2, 0.5f, 1});
    box.SetTrigger(true);
    // The setters above ran without a physics world, so their values had to be kept in the
    // components until a copy enters one.
    EXPECT_FALSE(body.IsInWorld());

    // The copies are 0.5 high and 3 apart, so they do not touch and a ray at height 3 can meet
    // just the second.
    GameObject& a = engine.Instantiate(*prefab, {0, 0, 0}, glm::quat(1, 0, 0, 0));
    GameObject& b = engine.Instantiate(*prefab, {0, 3, 0}, glm::quat(1, 0, 0, 0));
    for (GameObject* copy : {&a, &b}) {
        auto* rb = copy->GetComponent<RigidBody>();
        auto* collider = copy->GetComponent<BoxCollider>();
        ASSERT_TRUE(rb && collider);
        EXPECT_TRUE(rb->IsInWorld());
        EXPECT_EQ(rb->Mass(), 4.0f);
        EXPECT_EQ(collider->Size(), glm::vec3(2, 0.5f, 1));
        EXPECT_TRUE(collider->IsTrigger());
        // Each copy's collider must belong to the body beside it, not to the template's body or
        // the other copy's.
        EXPECT_EQ(collider->AttachedRigidBody(), rb);
    }
    Steps(10);
    EXPECT_EQ(a.GetTransform().Position(), glm::vec3(0, 0, 0)) << "gravity scale 0 was copied";
    // Both boxes are triggers, so the ray has to ask for triggers explicitly. It also shows that
    // the copied size reached the physics shape, beyond the component's own field.
    auto hit = World().Raycast({-5, 3, 0}, {1, 0, 0}, 10.0f, Physics::ALL_LAYERS, QueryTriggers::Collide);
    ASSERT_TRUE(hit);
    EXPECT_EQ(&hit->HitCollider->GetGameObject(), &b);
    // From x = -5 to the left face at 0 - 2/2 = -1 is 4 units.
    EXPECT_NEAR(hit->Distance, 4.0f, 1e-3f);
}
