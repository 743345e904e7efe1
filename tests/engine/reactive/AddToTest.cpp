/*
 * Checks that a subscription tied to a game object with AddTo ends when that object does, whether
 * the object is destroyed directly, through its parent, by a handler in the middle of a delivery,
 * or freed without Destroy. The tests emit values around the destruction and compare the log, so a
 * missing entry shows that delivery had stopped. Where HasObservers is checked too, the subject
 * must have let go of the handler and not merely skipped it.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/reactive/AddTo.h"
#include "engine/reactive/Operators.h"
#include "engine/reactive/Subject.h"

namespace engine {
namespace {

class AddToTest : public ::testing::Test {
protected:
    // Declared first and so destroyed last: objects still alive at the end of a test drop their
    // subscriptions after subject is gone, when disposing has to be a no-op.
    Engine engine;
    Subject<int> subject;
    std::vector<std::string> log;

    void Listen(GameObject& owner, const std::string& name) {
        subject.Subscribe([this, name](int v) { log.push_back(name + ":" + std::to_string(v)); })
            .AddTo(owner);
    }
};

TEST_F(AddToTest, SubscriptionEndsWhenItsObjectIsDestroyed) {
    GameObject& stage = engine.CreateGameObject("Stage_001");
    GameObject& other = engine.CreateGameObject("Other");
    Listen(stage, "stage");
    Listen(other, "other");
    subject.OnNext(1);
    Engine::Destroy(stage);  // ends at the call, not at the end of the frame
    // No frame has run yet, so the missing "stage:2" pins the end to the Destroy call itself.
    subject.OnNext(2);
    engine.Frame(1.0f / 60.0f);
    subject.OnNext(3);
    EXPECT_EQ(log, (std::vector<std::string>{"stage:1", "other:1", "other:2", "other:3"}));
}

TEST_F(AddToTest, DestroyingAParentEndsItsChildrensSubscriptions) {
    GameObject& stage = engine.CreateGameObject("Stage_001");
    GameObject& player = engine.CreateGameObject("Player", &stage.GetTransform());
    Listen(player, "player");
    Engine::Destroy(stage);
    subject.OnNext(1);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(subject.HasObservers());
}

TEST_F(AddToTest, AddingToADestroyedObjectEndsTheSubscriptionAtOnce) {
    GameObject& stage = engine.CreateGameObject("Stage_001");
    Engine::Destroy(stage);
    Listen(stage, "stage");  // the object's memory lives until the end of the frame
    subject.OnNext(1);
    EXPECT_TRUE(log.empty());
    EXPECT_FALSE(subject.HasObservers());
}

TEST_F(AddToTest, TemplateObjectFreedWithoutDestroyEndsItsSubscriptions) {
    std::unique_ptr<GameObject> prefab = GameObject::CreateDetached("Stage_001");
    Listen(*prefab, "prefab");
    subject.OnNext(1);
    prefab.reset();
    subject.OnNext(2);
    EXPECT_EQ(log, (std::vector<std::string>{"prefab:1"}));
    EXPECT_FALSE(subject.HasObservers());
}

TEST_F(AddToTest, ObjectDestroyedByAHandlerGetsNoMoreOfTheDeliveryUnderWay) {
    GameObject& stage = engine.CreateGameObject("Stage_001");
    // Subscribed before the stage's handler, so it runs first for the same value and destroys the
    // stage before the stage's turn comes.
    subject.Subscribe([&](int) { Engine::Destroy(stage); }).AddTo(engine.CreateGameObject("Manager"));
    Listen(stage, "stage");
    subject.OnNext(1);
    EXPECT_TRUE(log.empty());
}

TEST_F(AddToTest, FirstGoalTiedToTheStageEndsWithTheStage) {
    GameObject& stage = engine.CreateGameObject("Stage_001");
    Subject<Unit> goalSbj;
    int goals = 0;
    goalSbj.First().Subscribe([&] { ++goals; }).AddTo(stage);
    Engine::Destroy(stage);
    engine.Frame(1.0f / 60.0f);
    // First has not taken a value yet, so this goal would still count if the subscription had
    // survived.
    goalSbj.OnNext();
    EXPECT_EQ(goals, 0);
    EXPECT_FALSE(goalSbj.HasObservers());
}

}  // namespace
}  // namespace engine
