// Confetti: play, stop with the particles gone at once, and one manager per scene.
#include <gtest/gtest.h>

#include "engine/render/ParticleSystem.h"
#include "game/core/GameFixture.h"
#include "game/cosmetics/EffectManager.h"

using namespace zorvell;
using engine::ParticleSystem;

namespace {

class EffectManagerTest : public test::GameFixture {
protected:
    /// An effect manager with `count` confetti systems, each a child of the manager's object.
    EffectManager& MakeManager(int count) {
        engine::GameObject& object = Engine().CreateGameObject("EffectManager");
        EffectManager& manager = object.AddComponent<EffectManager>();
        for (int i = 0; i < count; ++i) {
            engine::GameObject& child = Engine().CreateGameObject("Confetti", &object.GetTransform());
            ParticleSystem& confetti = child.AddComponent<ParticleSystem>();
            // Looping, with a burst of 20 at the start and 60 particles a second after it, the
            // system does not run dry by itself. A count of zero can then only come from the stop.
            confetti.looping = true;
            confetti.rateOverTime = 60.0f;
            confetti.bursts = {engine::ParticleBurst{0.0f, 20}};
            confettis.push_back(&confetti);
        }
        SetConfettis(manager);
        return manager;
    }
    // Fills the manager's list through its field visitor. It uses every system in confettis, in
    // order, so that vector must hold only live ones.
    void SetConfettis(EffectManager& manager) {
        struct Lister final : engine::NullFieldVisitor {
            std::vector<ParticleSystem*> systems;
            // Takes the next system for each reference visited. The index is not checked, so the
            // manager may expose no more references than there are systems.
            void Reference(const char*, engine::RefSlot& ref) override { ref.Assign(systems[index++]); }
            void List(const char*, engine::ListSlot& list) override {
                // The list needs its full size before its elements are visited; each visit then
                // comes back through Reference, with index 0 first and 1 next.
                list.Resize(systems.size());
                for (std::size_t i = 0; i < systems.size(); ++i) list.VisitElement(i, *this);
            }
            std::size_t index = 0;
        } lister;
        lister.systems = confettis;
        manager.VisitFields(lister);
    }

    std::vector<ParticleSystem*> confettis;
};

TEST_F(EffectManagerTest, PlayStartsEveryConfettiAndStopRemovesTheParticlesInFlightAtOnce) {
    EffectManager& manager = MakeManager(2);
    EXPECT_EQ(EffectManager::Singleton.Get(), &manager);

    manager.PlayConfetti();
    // Gives the systems time to emit before the counts are read.
    Frames(10);
    for (ParticleSystem* confetti : confettis) {
        EXPECT_TRUE(confetti->IsPlaying());
        EXPECT_GT(confetti->ParticleCount(), 0u);
    }

    manager.StopConfetti();
    for (ParticleSystem* confetti : confettis) {
        EXPECT_FALSE(confetti->IsPlaying());
        EXPECT_EQ(confetti->ParticleCount(), 0u) << "cleared in the same call, not left to fade";
    }
    // Further frames show that stopping also ended the emission: a system still running would have
    // new particles by now.
    Frames(10);
    for (ParticleSystem* confetti : confettis) EXPECT_EQ(confetti->ParticleCount(), 0u);
}

TEST_F(EffectManagerTest, ASecondManagerDestroysItsOwnObjectAtCreation) {
    EffectManager& first = MakeManager(1);
    engine::GameObject& secondObject = Engine().CreateGameObject("EffectManager2");
    secondObject.AddComponent<EffectManager>();

    // No frame runs in between, so the object must already be dead when AddComponent returns, and
    // the first manager must still be the registered one.
    EXPECT_FALSE(secondObject.IsAlive());
    EXPECT_EQ(EffectManager::Singleton.Get(), &first);
}

TEST_F(EffectManagerTest, AManagerOfAnEarlierSceneDoesNotBlockTheNextOne) {
    MakeManager(1);
    StopEngine();
    // Stopping the engine has to clear the singleton, or the next manager would take itself for a
    // second one and destroy its object.
    EXPECT_EQ(EffectManager::Singleton.Get(), nullptr);
    // These pointers belong to the stopped scene. MakeManager only appends, so left in place they
    // would be assigned to the new manager's list.
    confettis.clear();
    EffectManager& next = MakeManager(1);
    EXPECT_TRUE(next.GetGameObject().IsAlive());
    EXPECT_EQ(EffectManager::Singleton.Get(), &next);
}

TEST_F(EffectManagerTest, DestroyedConfettiIsSkipped) {
    EffectManager& manager = MakeManager(2);
    // The manager's list still has an entry for this system, so both playing and stopping must
    // pass over it and go on to the second one.
    engine::Engine::Destroy(confettis[0]->GetGameObject());
    manager.PlayConfetti();
    EXPECT_TRUE(confettis[1]->IsPlaying());
    manager.StopConfetti();
    EXPECT_FALSE(confettis[1]->IsPlaying());
}

}  // namespace
