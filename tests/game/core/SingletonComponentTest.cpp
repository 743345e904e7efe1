// Scene singletons: looking up the instance, and discarding duplicates with their exact log lines.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/log/LogCapture.h"
#include "game/core/RemoteConfigDataStore.h"
#include "game/core/SingletonComponent.h"

using namespace zorvell;
using engine::Engine;
using engine::GameObject;
using engine::LogLevel;
using engine::LogLine;
using engine::Ref;

namespace {

/// A singleton with its own creation step, written the way derived singletons must.
class Jukebox final : public SingletonComponent<Jukebox> {
    ENGINE_COMPONENT(Jukebox)
public:
    // Shared by all tests in the process, so a test that checks it has to set it to 0 first.
    static inline int awakened = 0;

protected:
    void Awake() override {
        SingletonComponent<Jukebox>::Awake();
        // The base step may just have discarded this instance as a duplicate. Without this return,
        // the discarded instance would still run its own creation step and be counted in awakened.
        if (!IsAlive()) return;
        ++awakened;
    }
};

// The line names the object that holds the live instance, so tests that compare against it must
// call that object "Store".
const char* const DUPLICATE_LINE_ON_STORE =
    "RemoteConfigDataStore は Store に既にアタッチされているため、破棄しました。";

}  // namespace

TEST(SingletonComponent, WithNoInstanceInstanceIsNoneAndWarnsEachTime) {
    Engine engine;
    engine.CreateGameObject("Empty");
    engine::LogCapture capture;

    EXPECT_EQ(RemoteConfigDataStore::Instance(), nullptr);
    EXPECT_EQ(RemoteConfigDataStore::Instance(), nullptr);

    // The lines are compared exactly, including the missing space before "is"; two lookups give
    // two warnings because a failed lookup is neither remembered nor muted.
    EXPECT_EQ(capture.Lines(),
              (std::vector<LogLine>{{LogLevel::Warning, "RemoteConfigDataStoreis nothing"},
                                    {LogLevel::Warning, "RemoteConfigDataStoreis nothing"}}));
}

TEST(SingletonComponent, TheOnlyInstanceFindsItselfSilently) {
    Engine engine;
    engine::LogCapture capture;
    GameObject& object = engine.CreateGameObject("Store");
    auto& store = object.AddComponent<RemoteConfigDataStore>();

    EXPECT_EQ(RemoteConfigDataStore::Instance(), &store);
    EXPECT_TRUE(object.IsAlive());
    // The creation check meets the instance itself in the scene and must not take it for a
    // duplicate, which would log a line and destroy the object.
    EXPECT_TRUE(capture.Lines().empty());
}

TEST(SingletonComponent, ASecondInstanceDestroysItsWholeObjectAndNamesTheLiveOne) {
    Engine engine;
    auto& first = engine.CreateGameObject("Store").AddComponent<RemoteConfigDataStore>();
    GameObject& other = engine.CreateGameObject("Other");
    Ref<GameObject> otherRef(other);
    // A singleton of another type: Jukebox and RemoteConfigDataStore do not compete with each
    // other, so this one goes only because its object is destroyed.
    Ref<Jukebox> bystander(other.AddComponent<Jukebox>());
    GameObject& child = engine.CreateGameObject("Child", &other.GetTransform());
    Ref<GameObject> childRef(child);
    engine::LogCapture capture;

    // The discarding happens inside this call, so the returned reference is to a component of a
    // destroyed object and is not kept.
    other.AddComponent<RemoteConfigDataStore>();

    EXPECT_FALSE(otherRef) << "the duplicate's scene object is destroyed";
    EXPECT_FALSE(childRef) << "with its children";
    EXPECT_FALSE(bystander) << "and its other components";
    EXPECT_EQ(capture.Lines(), (std::vector<LogLine>{{LogLevel::Info, DUPLICATE_LINE_ON_STORE}}));
    EXPECT_EQ(RemoteConfigDataStore::Instance(), &first);
    // The lookup is repeated after a frame, so that anything the frame does after the destruction
    // cannot change the answer unnoticed.
    engine.Frame(1.0f / 60);
    EXPECT_EQ(RemoteConfigDataStore::Instance(), &first);
}

TEST(SingletonComponent, InOneLoadedTreeTheFirstInOrderStays) {
    Engine engine;
    auto root = GameObject::CreateDetached("Root");
    auto first = GameObject::CreateDetached("First");
    auto second = GameObject::CreateDetached("Second");
    first->AttachComponent(std::make_unique<Jukebox>());
    second->AttachComponent(std::make_unique<Jukebox>());
    GameObject& firstRef = root->AdoptChild(std::move(first));
    GameObject& secondRef = root->AdoptChild(std::move(second));
    // The Ref handles turn false when their object is destroyed, whereas the plain references
    // would dangle; secondRef is therefore not used after Adopt.
    Ref<GameObject> firstAlive(firstRef), secondAlive(secondRef);
    std::vector<std::unique_ptr<GameObject>> roots;
    roots.push_back(std::move(root));
    // Reset after both components are attached and before Adopt: the expected count of 1 holds
    // only because the creation steps run during Adopt, not during AttachComponent.
    Jukebox::awakened = 0;
    engine::LogCapture capture;

    engine.Adopt(std::move(roots), &engine.ActiveScene());

    EXPECT_TRUE(firstAlive);
    EXPECT_FALSE(secondAlive);
    EXPECT_EQ(Jukebox::awakened, 1) << "the discarded instance's own creation step does not run";
    EXPECT_EQ(capture.Lines(),
              (std::vector<LogLine>{
                  {LogLevel::Info, "Jukebox は First に既にアタッチされているため、破棄しました。"}}));
    EXPECT_EQ(Jukebox::Instance(), firstRef.GetComponent<Jukebox>());
}

TEST(SingletonComponent, ADestroyedOrInactiveInstanceIsNotTheInstance) {
    Engine engine;
    GameObject& first = engine.CreateGameObject("Store");
    first.AddComponent<RemoteConfigDataStore>();
    GameObject& sleeping = engine.CreateGameObject("Sleeping");
    // Must come before AddComponent. On an active object the creation step would run at once, find
    // the instance on "Store" and discard this one.
    sleeping.SetActive(false);
    auto& inactive = sleeping.AddComponent<RemoteConfigDataStore>();
    engine::LogCapture capture;

    Engine::Destroy(first);
    EXPECT_EQ(RemoteConfigDataStore::Instance(), nullptr) << "only active objects are looked at";
    EXPECT_EQ(capture.Lines(),
              (std::vector<LogLine>{{LogLevel::Warning, "RemoteConfigDataStoreis nothing"}}));
    capture.Clear();

    // "Store" is gone by now, so the delayed creation step finds no rival and the object survives.
    // It then counts as the live instance, which is why the later copy is discarded and the log
    // names "Sleeping".
    sleeping.SetActive(true);  // its creation call runs now: it is the only one
    EXPECT_TRUE(sleeping.IsAlive());
    EXPECT_EQ(RemoteConfigDataStore::Instance(), &inactive);
    auto& later = engine.CreateGameObject("Later").AddComponent<RemoteConfigDataStore>();
    EXPECT_FALSE(later.IsAlive());
    EXPECT_EQ(capture.Lines(),
              (std::vector<LogLine>{
                  {LogLevel::Info,
                   "RemoteConfigDataStore は Sleeping に既にアタッチされているため、破棄しました。"}}));
}

TEST(SingletonComponent, ASurvivorOfSceneLoadsWinsOverTheNextScenesCopy) {
    Engine engine;
    GameObject& survivor = engine.CreateGameObject("Store");
    auto& store = survivor.AddComponent<RemoteConfigDataStore>();
    // Keeps the object through the scene load below, so it is already there when the new scene
    // creates its own copy.
    engine.DontDestroyOnLoad(survivor);
    Ref<GameObject> sceneCopy;
    engine.RegisterScene("GameScene", [&](Engine& e, engine::Scene&) {
        GameObject& copy = e.CreateGameObject("SceneStore");
        // Stored before AddComponent, because that call destroys the copy and the reference to it
        // is no use afterwards.
        sceneCopy = Ref<GameObject>(copy);
        copy.AddComponent<RemoteConfigDataStore>();
        return true;
    });
    engine::LogCapture capture;

    ASSERT_TRUE(engine.LoadSceneNow("GameScene"));

    EXPECT_FALSE(sceneCopy);
    EXPECT_EQ(RemoteConfigDataStore::Instance(), &store);
    EXPECT_EQ(capture.Lines(), (std::vector<LogLine>{{LogLevel::Info, DUPLICATE_LINE_ON_STORE}}));
}
