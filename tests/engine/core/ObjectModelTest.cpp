// Objects, handles, activation, look-ups and Instantiate.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"

using namespace engine;

namespace {

// Exercises the object model through a live Engine: handles that read as absent after destruction,
// activation hooks, hierarchy look-ups, copying of object trees, transform maths and scene loads.
// Board counts its own hook calls and holds references to hinges and to an outside object, so a
// test can read from its fields what the engine did to it. Goalish is a plain interface that does
// not derive from Component, which lets look-ups and handles be tried by interface. Every test
// builds its own Engine, so no state passes between them.
struct Goalish {
    virtual ~Goalish() = default;
    virtual int Id() const = 0;
};

class Hinge : public Component {
    ENGINE_COMPONENT(Hinge)
public:
    float anchor = 0.5f;
    void VisitFields(FieldVisitor& v) override { v.Field("anchor", anchor); }
};

class Board : public Component, public Goalish {
    ENGINE_COMPONENT(Board)
public:
    int Id() const override { return 7; }
    float length = 1.0f;
    std::vector<Ref<Hinge>> hinges;
    Ref<GameObject> outside;
    int awakeCalls = 0;
    int enableCalls = 0;
    int disableCalls = 0;
    bool hingesCopiedBeforeAwake = false;
    // The hook counters and hingesCopiedBeforeAwake are not handed to the visitor, because they
    // record what happened to this one instance.
    void VisitFields(FieldVisitor& v) override {
        v.Field("length", length);
        v.Field("hinges", hinges);
        v.Field("outside", outside);
    }

protected:
    void Awake() override {
        ++awakeCalls;
        // Emptiness is tested before indexing and the handle before it is followed. The default
        // anchor is 0.5, so a freshly built Hinge gives false and only one already carrying 0.25
        // gives true.
        hingesCopiedBeforeAwake = !hinges.empty() && hinges[0] && hinges[0]->anchor == 0.25f;
    }
    void OnEnable() override { ++enableCalls; }
    void OnDisable() override { ++disableCalls; }
};

}  // namespace

TEST(Handles, ReadAbsentAfterDestroyOfObjectOrComponent) {
    Engine engine;
    auto& o = engine.CreateGameObject("Board");
    auto& board = o.AddComponent<Board>();
    auto& hinge = o.AddComponent<Hinge>();
    Ref<GameObject> objectRef(o);
    Ref<Board> boardRef(board);
    Ref<Hinge> hingeRef(hinge);
    // Goalish knows nothing of components, yet this handle must still turn false once the board's
    // object is destroyed.
    Ref<Goalish> goalRef(&board);
    ASSERT_TRUE(goalRef);
    EXPECT_EQ(goalRef->Id(), 7);

    // Destroying one component leaves its object and siblings alive. The handle and the look-up
    // both come back empty at once, before a frame has run.
    Engine::Destroy(hinge);
    EXPECT_FALSE(hingeRef);
    EXPECT_EQ(o.GetComponent<Hinge>(), nullptr);
    EXPECT_TRUE(boardRef);

    Engine::Destroy(o);
    EXPECT_FALSE(objectRef);
    EXPECT_FALSE(boardRef);
    EXPECT_FALSE(goalRef);
    EXPECT_EQ(engine.Find("Board"), nullptr);
    engine.Frame(0.01f);  // memory freed; handles still safe
    EXPECT_EQ(boardRef.Get(), nullptr);
    EXPECT_EQ(Ref<Board>(), nullptr);
}

TEST(Activation, HooksFollowActiveAndEnabledFlags) {
    Engine engine;
    auto& parent = engine.CreateGameObject("Parent");
    auto& child = engine.CreateGameObject("Child", &parent.GetTransform());
    // Switched off before the component is added, so that Awake and OnEnable are held back until
    // the first activation.
    child.SetActive(false);
    auto& board = child.AddComponent<Board>();
    EXPECT_EQ(board.awakeCalls, 0);  // inactive: no creation calls yet
    child.SetActive(true);
    EXPECT_EQ(board.awakeCalls, 1);
    EXPECT_EQ(board.enableCalls, 1);
    // Only the parent's flag changes. The child keeps its own flag but stops being active in the
    // hierarchy, and that is enough to fire OnDisable.
    parent.SetActive(false);
    EXPECT_FALSE(child.ActiveInHierarchy());
    EXPECT_TRUE(child.ActiveSelf());
    EXPECT_EQ(board.disableCalls, 1);
    board.SetEnabled(false);  // inactive object: no hook
    // The object is active again while the component's own flag is still off. OnEnable needs both,
    // so the count stays at 1 until SetEnabled(true) takes it to 2.
    parent.SetActive(true);
    EXPECT_EQ(board.enableCalls, 1);
    board.SetEnabled(true);
    EXPECT_EQ(board.enableCalls, 2);
    EXPECT_EQ(board.awakeCalls, 1);
}

TEST(LookUps, PreOrderActiveOnlyAndByInterface) {
    Engine engine;
    auto& root = engine.CreateGameObject("Root");
    auto& a = engine.CreateGameObject("A", &root.GetTransform());
    auto& a1 = engine.CreateGameObject("A1", &a.GetTransform());
    auto& b = engine.CreateGameObject("B", &root.GetTransform());
    // This board sits two levels below A's parent and the other only one, so a breadth-first
    // search would return the wrong one.
    auto& deep = a1.AddComponent<Board>();
    auto& shallow = b.AddComponent<Board>();
    // Depth-first pre-order: A's subtree comes before B.
    EXPECT_EQ(root.GetComponentInChildren<Board>(), &deep);
    EXPECT_EQ(root.GetComponentInChildren<Goalish>(), &deep);
    // Hides the board on A1 as well, though A1's own flag is untouched. Passing true to a look-up
    // brings inactive objects back in.
    a.SetActive(false);
    EXPECT_EQ(root.GetComponentInChildren<Board>(), &shallow);
    EXPECT_EQ(root.GetComponentInChildren<Board>(true), &deep);
    EXPECT_EQ(engine.FindObjectOfType<Goalish>(), &shallow);
    EXPECT_EQ(engine.FindObjectsOfType<Board>(true).size(), 2u);
    // Objects that survive scene loads are found too.
    engine.RegisterScene("Next", [](Engine&, Scene&) { return true; });
    // Only the root is handed over, but its subtree survives with it. The new scene's builder
    // creates nothing, so a board found after the load must be a survivor.
    engine.DontDestroyOnLoad(root);
    engine.LoadSceneNow("Next");
    EXPECT_EQ(engine.FindObjectOfType<Board>(), &shallow);
}

TEST(Instantiate, CopiesWholeTreeRemapsInnerRefsKeepsOuterOnes) {
    Engine engine;
    auto& outsider = engine.CreateGameObject("Outsider");
    auto templ = GameObject::CreateDetached("BoardTemplate");
    auto& board = templ->AddComponent<Board>();
    auto hingeObject = GameObject::CreateDetached("Hinge");
    auto& hinge = hingeObject->AddComponent<Hinge>();
    hinge.anchor = 0.25f;
    // Ownership moves into the template here. The reference to the hinge taken earlier stays
    // valid, as the object itself does not move.
    templ->AdoptChild(std::move(hingeObject));
    board.length = 2.0f;
    // This reference points inside the template and must be redirected to the copy's own hinge.
    // The next one points outside it and must come through unchanged.
    board.hinges.push_back(Ref<Hinge>(hinge));
    board.outside = Ref<GameObject>(outsider);
    EXPECT_EQ(board.awakeCalls, 0);  // templates get no calls

    // glm::quat takes w first, so (1, 0, 0, 0) is the identity rotation.
    auto& copy = engine.Instantiate(*templ, glm::vec3(1, 2, 0), glm::quat(1, 0, 0, 0));
    auto* copied = copy.GetComponent<Board>();
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->length, 2.0f);
    ASSERT_EQ(copied->hinges.size(), 1u);
    EXPECT_NE(copied->hinges[0].Get(), &hinge);
    EXPECT_EQ(copied->hinges[0].Get(), copy.GetTransform().GetChild(0).GetGameObject().GetComponent<Hinge>());
    EXPECT_EQ(copied->outside.Get(), &outsider);
    EXPECT_TRUE(copied->hingesCopiedBeforeAwake);
    EXPECT_EQ(copied->awakeCalls, 1);
    EXPECT_EQ(copy.GetTransform().Position(), glm::vec3(1, 2, 0));
    // A copy of a live copy works the same way.
    auto& second = engine.Instantiate(copy);
    // Must lead to the second copy's own child, not back to the hinge of the copy it was made
    // from.
    EXPECT_EQ(second.GetComponent<Board>()->hinges[0].Get(),
              second.GetTransform().GetChild(0).GetGameObject().GetComponent<Hinge>());
}

TEST(Transforms, EulerOrderAxesAndLookAt) {
    Engine engine;
    auto& o = engine.CreateGameObject("O");
    auto& t = o.GetTransform();
    t.SetEulerAngles({0, 90, 0});
    EXPECT_NEAR(t.Forward().x, 1.0f, 1e-5);  // yaw 90 faces +x
    t.SetEulerAngles({0, 180, 0});
    EXPECT_NEAR(t.Forward().z, -1.0f, 1e-5);  // yaw 180 faces the camera
    t.SetEulerAngles({30, 450, -10});
    // Angles read back wrapped: 450 returns as 90 and -10 as 350.
    const glm::vec3 e = t.EulerAngles();
    EXPECT_NEAR(e.x, 30.0f, 1e-3);
    EXPECT_NEAR(e.y, 90.0f, 1e-3);
    EXPECT_NEAR(e.z, 350.0f, 1e-3);
    // z is applied first, then x, then y.
    const glm::quat q = EulerToQuat({10, 20, 30});
    const glm::quat expected = glm::angleAxis(glm::radians(20.0f), glm::vec3(0, 1, 0)) *
                               glm::angleAxis(glm::radians(10.0f), glm::vec3(1, 0, 0)) *
                               glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 0, 1));
    // A quaternion and its negative describe the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_NEAR(glm::abs(glm::dot(q, expected)), 1.0f, 1e-6);
    t.SetPosition({0, 0, 0});
    t.LookAt({0, 0, -5});
    EXPECT_NEAR(t.Forward().z, -1.0f, 1e-5);
    EXPECT_NEAR(t.Up().y, 1.0f, 1e-5);

    auto& child = engine.CreateGameObject("C", &t);
    t.SetPosition({1, 0, 0});
    t.SetEulerAngles({0, 90, 0});
    t.SetLocalScale({2, 2, 2});
    // The parent's scale of 2 makes this offset (0, 0, 2), its yaw of 90 turns that to (2, 0, 0),
    // and its position adds 1, giving x = 3.
    child.GetTransform().SetLocalPosition({0, 0, 1});
    EXPECT_NEAR(child.GetTransform().Position().x, 3.0f, 1e-5);
    // Passing true keeps the world pose, so the parent's scale of 2 has to be taken over by the
    // child itself.
    child.GetTransform().SetParent(nullptr, true);
    EXPECT_NEAR(child.GetTransform().Position().x, 3.0f, 1e-5);
    EXPECT_NEAR(child.GetTransform().LossyScale().x, 2.0f, 1e-5);
}

TEST(Scenes, LoadReplacesActiveSceneAtEndOfFrame) {
    Engine engine;
    int builds = 0;
    engine.RegisterScene("Game", [&](Engine& e, Scene&) {
        ++builds;
        e.CreateGameObject("FromBuilder");
        return true;
    });
    auto& old = engine.CreateGameObject("Old");
    Ref<GameObject> oldRef(old);
    // Only requests the load. The old scene stays alive until the next frame ends, so its handle
    // still holds here.
    engine.LoadScene("Game");
    EXPECT_TRUE(oldRef);
    engine.Frame(0.01f);
    EXPECT_FALSE(oldRef);
    EXPECT_EQ(builds, 1);
    EXPECT_EQ(engine.ActiveScene().Name(), "Game");
    EXPECT_NE(engine.Find("FromBuilder"), nullptr);
}

TEST(Transforms, PoseVersionMovesOnEveryChangeUpTheChain) {
    Engine engine;
    auto& a = engine.CreateGameObject("A");
    auto& b = engine.CreateGameObject("B");
    auto& child = engine.CreateGameObject("C", &a.GetTransform());
    auto& t = child.GetTransform();
    std::uint64_t seen = t.PoseVersion();
    // Resets the baseline on every call, so each answer covers only the steps since the previous
    // one.
    auto changed = [&] {
        const bool moved = t.PoseVersion() != seen;
        seen = t.PoseVersion();
        return moved;
    };
    a.GetTransform().SetPosition({1, 0, 0});
    EXPECT_TRUE(changed());
    // B is not yet an ancestor of the child, so moving it must leave the child's version alone.
    b.GetTransform().SetPosition({5, 0, 0});
    EXPECT_FALSE(changed());
    t.SetParent(&b.GetTransform(), false);  // reparenting keeping the local pose moves the object
    EXPECT_TRUE(changed());
    b.GetTransform().SetLocalScale({2, 2, 2});
    EXPECT_TRUE(changed());
}
