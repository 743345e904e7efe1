// A level's stage: its live player, the goal it connects, the events it passes on, and the bottom line.
#include <gtest/gtest.h>

#include "LevelLoopFixture.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/characters/Door.h"
#include "game/core/LayerNo.h"
#include "game/core/PlayArea.h"
#include "game/core/Stage.h"
#include "game/core/StageBottomLineCollider.h"
#include "game/cosmetics/SkinCollection.h"

using namespace zorvell;

namespace {

/// A goal that is not a door: it records its target and emits when told.
class Gate final : public engine::Component, public Goal {
    ENGINE_COMPONENT(Gate)
public:
    // The test fires this by hand; the stage sees it only as the read-only stream from
    // ObservableOnGoal.
    engine::Subject<engine::Unit> opened;
    // Stays null until the stage calls SetTarget, so a test can tell whether the hand-over
    // happened and with which collider.
    engine::Collider* target = nullptr;
    engine::Observable<engine::Unit> ObservableOnGoal() const override { return opened.AsObservable(); }
    void SetTarget(engine::Collider* collider) override { target = collider; }
};

// Adds event counters to the level loop. Each counter is known by its index, so one test can
// follow several streams at once.
class StageTest : public test::LevelLoopFixture {
protected:
    // Null when the goal is of another type than Door. CurrentStage() is dereferenced unchecked,
    // so a level must be loaded.
    Door* LevelDoor() { return dynamic_cast<Door*>(CurrentStage()->Goal.Get()); }
    // Returns the index to pass to Count: 0 for the first stream, 1 for the second. Subscribe
    // before the event is due, as the count starts at zero here.
    int CountOf(const engine::Observable<engine::Unit>& stream) {
        auto count = std::make_shared<int>(0);
        // The subscription is tied to the stage's object, while the number itself is shared
        // between the callback and the fixture, so it can still be read after the stage is gone.
        stream.Subscribe([count] { ++*count; }).AddTo(CurrentStage()->GetGameObject());
        counters.push_back(count);
        return static_cast<int>(counters.size()) - 1;
    }
    int Count(int counter) { return *counters[static_cast<std::size_t>(counter)]; }

    std::vector<std::shared_ptr<int>> counters;
};

/// The body material of a player object (its model's first material): tells the skins apart.
const engine::Material* BodyOf(const engine::GameObject& player) {
    // A missing model or renderer gives null instead of a crash. The callers compare the pointers,
    // so what counts is which material is shared, not what it looks like.
    const engine::Transform* model = player.GetTransform().Find("Model");
    const auto* renderer = model ? model->GetGameObject().GetComponent<engine::MeshRenderer>() : nullptr;
    return renderer ? renderer->SharedMaterial() : nullptr;
}

TEST_F(StageTest, WithASkinCollectionTheSelectedSkinTakesThePlaceholdersPlace) {
    LoadGame();
    SkinCollection* skins = SkinCollection::Singleton.Get();
    ASSERT_NE(skins, nullptr);
    // The choice has to be made before the first frame, because that is when the stage decides
    // between the placeholder and a skin.
    skins->Select(5);
    Frames(1, 0.0f);  // the first frame with no time passing: nothing has moved yet
    Stage* stage = CurrentStage();
    ASSERT_NE(stage, nullptr);
    EXPECT_EQ(stage->PlaceholderPlayer(), nullptr) << "the placeholder is gone";
    Player* live = stage->player.Get();
    ASSERT_NE(live, nullptr);
    // The placeholder in the live stage no longer exists, so the authored pose is read from the
    // level's template, which still has its Player child.
    const engine::GameObject* placeholder = engine::Assets::LoadTemplate("Stages/Stage_001");
    const engine::Transform& authored =
        placeholder->GetTransform().Find("Player")->GetGameObject().GetTransform();
    const engine::Transform& at = live->GetTransform();
    EXPECT_EQ(at.Parent(), &stage->GetTransform());
    EXPECT_EQ(at.GetGameObject().Name(), "Player");
    EXPECT_LT(glm::distance(at.LocalPosition(), authored.LocalPosition()), 1e-4f);
    // A quaternion and its negative are the same rotation, so the dot product of equal rotations
    // is near 1 or near -1; hence the absolute value.
    EXPECT_GT(std::abs(glm::dot(at.LocalRotation(), authored.LocalRotation())), 1.0f - 1e-5f);
    const PlayerSkinSet* set = skins->SelectedSkin();
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(BodyOf(at.GetGameObject()), BodyOf(set->Skin->GetGameObject())) << "an instance of skin 5";
    // The base player's body must differ too, or a stage that ignored the selection could not be
    // told from one that used it.
    EXPECT_NE(BodyOf(at.GetGameObject()), BodyOf(*engine::Assets::LoadTemplate("Characters/Player")));
    // The door must aim at the replacement's collider, not at that of the placeholder it replaced.
    EXPECT_EQ(LevelDoor()->Target(), live->Collider());
}

TEST_F(StageTest, WithoutASkinCollectionThePlaceholderIsThePlayerAndTheDoorWaitsForItsCollider) {
    LoadGame();
    // Removed before the first frame, so the stage finds no collection when it picks its player
    // and keeps the placeholder.
    engine::Engine::Destroy(SkinCollection::Singleton->GetGameObject());
    Frames(1);
    Stage* stage = CurrentStage();
    ASSERT_NE(stage, nullptr);
    ASSERT_NE(stage->player.Get(), nullptr);
    EXPECT_EQ(stage->player.Get(), stage->PlaceholderPlayer());
    ASSERT_NE(LevelDoor(), nullptr);
    EXPECT_EQ(LevelDoor()->Target(), stage->player->Collider());
    EXPECT_TRUE(stage->Boards.empty());
}

TEST_F(StageTest, OnlyTheFirstGoalEventOfTheDoorStartsTheGoalSequence) {
    StartGame();
    Door* door = LevelDoor();
    // Both counters are in place before the run begins, so the first event cannot slip past them.
    const int reached = CountOf(CurrentStage()->player->OnReachDoor());
    const int goals = CountOf(CurrentStage()->OnGoal());
    // Set by the door's own stream, which marks the moment the goal is first touched, before the
    // sequence that follows has ended.
    bool entered = false;
    door->ObservableOnGoal().Subscribe([&] { entered = true; }).AddTo(CurrentStage()->GetGameObject());
    ASSERT_TRUE(RunUntil([&] { return entered; }, 10.0f));
    door->GoalSbj.OnNext();  // as if the player entered the door a second time
    // Long enough for the sequence to bring the player to the door, and for a second sequence, if
    // one had started, to raise a count to 2.
    RunFor(4.0f);
    EXPECT_EQ(Count(reached), 1);
    EXPECT_EQ(Count(goals), 1);
    EXPECT_TRUE(door->IsOpen());
}

TEST_F(StageTest, AGoalThatIsNotADoorGetsThePlayersColliderButNeverStartsTheGoalSequence) {
    StartSystems();
    // StartSystems brings no level with it, so the stage, its player and its goal are put together
    // by hand under one root.
    engine::GameObject& root = Engine().CreateGameObject("Stage_900");
    Stage& stage = root.AddComponent<Stage>();
    const engine::GameObject* playerTemplate = engine::Assets::LoadTemplate("Characters/Player");
    ASSERT_NE(playerTemplate, nullptr);
    engine::GameObject& placeholder = Engine().Instantiate(*playerTemplate, &root.GetTransform());
    // No goal is assigned to the stage anywhere in this test; being a child of the root is enough
    // for the stage to find the gate in its first frame.
    Gate& gate = Engine().CreateGameObject("Gate", &root.GetTransform()).AddComponent<Gate>();
    // The reference is written by field name and must be set before the frame below, in which the
    // stage passes the player's collider to the goal.
    ASSERT_TRUE(test::SetRef(stage, "_player", placeholder.GetComponent<Player>()));
    Frames(1);

    EXPECT_EQ(stage.Goal.Get(), &gate);
    EXPECT_EQ(gate.target, placeholder.GetComponent<Player>()->Collider());
    int goals = 0, reached = 0;
    auto g = stage.OnGoal().Subscribe([&] { ++goals; });
    auto r = stage.player->OnReachDoor().Subscribe([&] { ++reached; });
    // The goal does emit, so the zero counts below show that the stage does not act on it, not
    // that nothing happened.
    gate.opened.OnNext();
    RunFor(3.0f);
    EXPECT_EQ(goals, 0);
    EXPECT_EQ(reached, 0);
}

TEST_F(StageTest, ConfettiPlaysWhenThePlayerReachesTheDoorAndStopsWhenTheNextLevelStarts) {
    StartGame();
    engine::ParticleSystem* confetti =
        Object("EffectManager/ConfettiLeft")->GetComponent<engine::ParticleSystem>();
    // Checked before the run, so that the confetti seen later must have been started by reaching
    // the door.
    EXPECT_FALSE(confetti->IsPlaying());
    bool reached = false;
    CurrentStage()
        ->player->OnReachDoor()
        .Subscribe([&] { reached = true; })
        .AddTo(CurrentStage()->GetGameObject());
    ASSERT_TRUE(RunUntil([&] { return reached; }, 10.0f));
    EXPECT_TRUE(confetti->IsPlaying());
    // By the time the clear screen shows, the systems have had time to emit, so a particle count
    // above zero can be expected.
    ASSERT_TRUE(WaitFor("clear-screen", 3.0f));
    EXPECT_GT(confetti->ParticleCount(), 0u);

    Click("Canvas/ClearResult/NextButton");
    Frames(1);  // the new stage's first frame
    EXPECT_FALSE(confetti->IsPlaying());
    // Stopping alone would let old particles drift on into the new level; the count must be zero
    // as well.
    EXPECT_EQ(confetti->ParticleCount(), 0u);
}

TEST_F(StageTest, TheStageForwardsThePlayersDeath) {
    SetDebugStage(3);
    StartGame();
    // Subscribed right after the start, before the hazard of level 3 can kill the player.
    const int deaths = CountOf(CurrentStage()->OnDead());
    ASSERT_TRUE(WaitFor("dead", 10.0f));
    EXPECT_EQ(Count(deaths), 1);
    EXPECT_TRUE(CurrentStage()->player->IsDead().Value());
}

/// Bodies dropped through a bottom line in an otherwise empty scene.
class BottomLineTest : public test::LevelLoopFixture {
protected:
    void SetUp() override {
        StartSystems();
        engine::GameObject& line = Engine().CreateGameObject("BottomLine");
        line.SetLayer(LayerNo::IGNORE_RAYCAST);
        line.GetTransform().SetPosition({0, -9, 0});
        auto& box = line.AddComponent<engine::BoxCollider>();
        box.SetTrigger(true);
        // Centred at y -9, the box covers x -40 to 40 and y -10 to -8, which is wide enough for
        // each x the test drops a body at.
        box.SetSize({80, 2, 10});
        bottom = &line.AddComponent<StageBottomLineCollider>();
        subscription = bottom->OnCollision().Subscribe([this] { ++entries; });
    }
    engine::GameObject& Drop(int layer, float x) {
        engine::GameObject& body = Engine().CreateGameObject("Body");
        body.SetLayer(layer);
        // The body's lower face starts at y -6.2, which is 1.8 above the top of the line, so it
        // begins outside the trigger and has to enter it.
        body.GetTransform().SetPosition({x, -6, 0});
        body.AddComponent<engine::RigidBody>();
        body.AddComponent<engine::BoxCollider>().SetSize({0.4f, 0.4f, 0.4f});
        return body;
    }

    StageBottomLineCollider* bottom = nullptr;
    engine::Subscription subscription;
    int entries = 0;
};

TEST_F(BottomLineTest, OnlyAPlayerLayerColliderEnteringCountsAndEachEntryCounts) {
    struct Case {
        int layer;
        int entries;
    };
    // Raised by 5 before each drop, giving x -25, -20, -15, -10 and -5, so no body lands on an
    // earlier one.
    float x = -30;
    for (const Case& c : {Case{LayerNo::DEFAULT, 0}, Case{LayerNo::DIED, 0}, Case{LayerNo::BOARD, 0},
                          Case{LayerNo::DEAD_AREA, 0}, Case{LayerNo::PLAYER, 1}}) {
        SCOPED_TRACE(c.layer);
        // Reset for each layer, so a count belongs to one body only. After the loop it still holds
        // the 1 of the player case, which the next drop raises to 2.
        entries = 0;
        Drop(c.layer, x += 5);
        RunFor(1.5f);
        EXPECT_EQ(entries, c.entries);
    }
    // Every entry reports, not only the first one of the scene.
    Drop(LayerNo::PLAYER, 20);
    RunFor(1.5f);
    EXPECT_EQ(entries, 2);
}

}  // namespace

TEST_F(StageTest, ThePlayAreaIsTheAuthoredOneOrElseTheBoundsOfTheStagesColliders) {
    StartGame();
    Stage* stage = CurrentStage();
    ASSERT_NE(stage, nullptr);

    // The fixture's ground spans x -4..4 and y -1.2..0; its walls rise to 2.6.
    std::optional<PlayArea> fromColliders = PlayAreaOf(*stage);
    ASSERT_TRUE(fromColliders.has_value());
    EXPECT_NEAR(fromColliders->Min.x, -4.0f, 1e-4f);
    EXPECT_NEAR(fromColliders->Min.y, -1.2f, 1e-4f);
    EXPECT_NEAR(fromColliders->Max.x, 4.0f, 1e-4f);
    // Only a lower limit: a collider taller than the walls may push the top edge further up.
    EXPECT_GE(fromColliders->Max.y, 2.6f - 1e-4f);

    // The order is left, bottom, right, top. These values lie outside the ground's bounds, so they
    // cannot be mistaken for the computed ones.
    stage->PlayArea = {-5.0f, -2.0f, 6.0f, 7.0f};
    std::optional<PlayArea> authored = PlayAreaOf(*stage);
    ASSERT_TRUE(authored.has_value());
    EXPECT_EQ(authored->Min, glm::vec2(-5.0f, -2.0f));
    EXPECT_EQ(authored->Max, glm::vec2(6.0f, 7.0f));
}
