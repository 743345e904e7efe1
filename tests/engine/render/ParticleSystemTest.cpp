// Particle emission, stopping and clearing, on a fixed clock.
#include "RenderFixture.h"

using namespace engine;

namespace {

// Drives particle systems in steps of 0.125 s and counts live particles after each stretch, so
// that births and deaths fall on exact frame boundaries. MakeSystem supplies a common base, one
// burst of 12 with a life of one second, and the tests change fields before calling Play. What
// they tell apart is emitting, playing and having live particles, which end at different moments
// depending on how a system stops.
class ParticleSystemTest : public test::RenderFixture {
protected:
    ParticleSystem& MakeSystem(const std::string& name, Transform* parent = nullptr) {
        auto& system = engine.CreateGameObject(name, parent).AddComponent<ParticleSystem>();
        system.startLifetime = {1.0f, 1.0f};
        system.bursts = {{0.0f, 12}};
        // A fixed seed makes the random choices the same on each run.
        system.randomSeed = 3;
        return system;
    }
};

TEST_F(ParticleSystemTest, ABurstAtTimeZeroLeavesOnPlay) {
    ParticleSystem& blood = MakeSystem("Blood");
    EXPECT_FALSE(blood.IsPlaying());
    blood.Play();
    EXPECT_TRUE(blood.IsPlaying());
    EXPECT_EQ(blood.ParticleCount(), 12u);
}

TEST_F(ParticleSystemTest, StopAndClearRemovesLiveParticlesAtOnce) {
    ParticleSystem& confetti = MakeSystem("Confetti");
    confetti.looping = true;
    confetti.rateOverTime = 40.0f;
    confetti.Play();
    Frames(2);
    // Two frames at 40 per second add about ten to the burst of 12, so the clear has both kinds of
    // particles to remove.
    ASSERT_GT(confetti.ParticleCount(), 12u);
    confetti.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_EQ(confetti.ParticleCount(), 0u);
    EXPECT_FALSE(confetti.IsPlaying());
    Frames(4);
    EXPECT_EQ(confetti.ParticleCount(), 0u) << "nothing is emitted after the stop";
}

TEST_F(ParticleSystemTest, StopEmittingLetsLiveParticlesFinishTheirLives) {
    ParticleSystem& sparks = MakeSystem("Sparks");
    sparks.looping = true;
    sparks.Play();
    Frames(1);
    sparks.Stop();
    EXPECT_FALSE(sparks.IsPlaying());
    EXPECT_FALSE(sparks.IsEmitting());
    EXPECT_EQ(sparks.ParticleCount(), 12u);
    Frames(6);  // 0.875 s of a 1 s life
    EXPECT_EQ(sparks.ParticleCount(), 12u);
    // This brings the age to exactly 1 s: a particle dies when its age reaches its lifetime, not a
    // frame later.
    Frames(1);
    EXPECT_EQ(sparks.ParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, ANonLoopingSystemStopsPlayingWhenItsLastParticleDies) {
    ParticleSystem& puff = MakeSystem("Puff");
    puff.duration = 0.5f;
    puff.bursts = {{0.0f, 5}, {0.25f, 5}};
    puff.Play();
    Frames(2);  // 0.25 s: the second burst
    EXPECT_EQ(puff.ParticleCount(), 10u);
    Frames(2);  // the cycle has ended; particles live on
    EXPECT_FALSE(puff.IsEmitting());
    // Unlike after Stop, which ends playing at once, a system that runs out by itself counts as
    // playing until its last particle is gone.
    EXPECT_TRUE(puff.IsPlaying());
    // The clock reaches 1.5 s; the second burst, born at 0.25 s, died at 1.25 s.
    Frames(8);
    EXPECT_EQ(puff.ParticleCount(), 0u);
    EXPECT_FALSE(puff.IsPlaying());
    puff.Play();
    EXPECT_EQ(puff.ParticleCount(), 5u) << "a finished system plays again";
}

TEST_F(ParticleSystemTest, RateOverTimeEmitsEvenlyAndLoopsRepeatBursts) {
    ParticleSystem& smoke = MakeSystem("Smoke");
    smoke.bursts.clear();
    smoke.rateOverTime = 16.0f;  // two per 0.125 s frame
    // Longer than the test runs, so no death disturbs the count of births.
    smoke.startLifetime = {10.0f, 10.0f};
    smoke.looping = true;
    smoke.Play();
    Frames(4);
    EXPECT_EQ(smoke.ParticleCount(), 8u);

    ParticleSystem& pops = MakeSystem("Pops");
    pops.looping = true;
    pops.duration = 0.25f;
    pops.bursts = {{0.0f, 1}};
    pops.startLifetime = {10.0f, 10.0f};
    pops.Play();
    Frames(4);  // 0.5 s: cycles started at 0, 0.25 and 0.5
    EXPECT_EQ(pops.ParticleCount(), 3u);
}

TEST_F(ParticleSystemTest, PlayAndStopReachChildSystems) {
    ParticleSystem& parent = MakeSystem("Confetti");
    ParticleSystem& child = MakeSystem("Streamers", &parent.GetTransform());
    parent.Play();
    EXPECT_TRUE(child.IsPlaying());
    EXPECT_EQ(child.ParticleCount(), 12u);
    // With false the stop stays with the parent; the child is reached only when the first argument
    // is true.
    parent.Stop(false, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_TRUE(child.IsPlaying());
    parent.Play();
    parent.Stop(true, ParticleSystemStopBehavior::StopEmittingAndClear);
    EXPECT_FALSE(child.IsPlaying());
    EXPECT_EQ(child.ParticleCount() + parent.ParticleCount(), 0u);
}

TEST_F(ParticleSystemTest, ParticlesFlyAlongTheUpAxisAndFallUnderGravity) {
    ParticleSystem& jet = MakeSystem("Jet");
    jet.spread = 0.0f;
    jet.startSpeed = {4.0f, 4.0f};
    jet.gravityModifier = 1.0f;
    jet.bursts = {{0.0f, 1}};
    jet.GetTransform().SetEulerAngles({0, 0, -90});  // up axis turned to +x
    jet.Play();
    jet.Simulate(0.5f);
    ASSERT_EQ(jet.ParticleCount(), 1u);
    const Particle& p = jet.Particles().front();
    EXPECT_NEAR(p.velocity.x, 4.0f, 1e-4f);
    // Gravity pulls along the world's y even though the system is turned: 0.5 s at 9.81 gives
    // -4.905, while x keeps its speed and covers 4 · 0.5 = 2.
    EXPECT_NEAR(p.velocity.y, -9.81f * 0.5f, 1e-4f);
    EXPECT_NEAR(p.position.x, 2.0f, 1e-4f);
}

TEST_F(ParticleSystemTest, PlayOnAwakeStartsWhenEnabled) {
    GameObject& o = engine.CreateGameObject("Fountain");
    // Inactive before the component is added, so the fields can be set before it is first enabled.
    o.SetActive(false);
    auto& fountain = o.AddComponent<ParticleSystem>();
    fountain.playOnAwake = true;
    fountain.bursts = {{0.0f, 3}};
    EXPECT_FALSE(fountain.IsPlaying());
    o.SetActive(true);
    EXPECT_TRUE(fountain.IsPlaying());
    EXPECT_EQ(fountain.ParticleCount(), 3u);
}

}  // namespace
