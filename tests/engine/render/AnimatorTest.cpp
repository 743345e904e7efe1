// The animation state machine on a fixed clock of 0.125 s frames (exact in
// binary): Play, CrossFade, the speed parameter, restarts through hash 0 and
// the default state from creation.
#include <glm/gtc/epsilon.hpp>

#include "RenderFixture.h"
#include "engine/log/LogCapture.h"

using namespace engine;

namespace {

// A clip that moves child "Arm" along x from `from` to `to` over `length` seconds.
std::shared_ptr<AnimationClip> Slide(float from, float to, float length, bool loop) {
    auto clip = std::make_shared<AnimationClip>();
    clip->length = length;
    clip->loop = loop;
    // Two keys make x run evenly from one end to the other: Slide(0, 8, 1, ...) puts the arm at 4
    // after 0.5 s. The tests rely on this to read the animator's time from the arm's position.
    clip->curves.push_back({"Arm", ClipProperty::Position, {{0.0f, {from, 0, 0}}, {length, {to, 0, 0}}}});
    return clip;
}

// Sets up one model whose child "Arm" is moved by four states, so that each test can tell from the
// arm's x which state is playing and how far it has got. No default state is named, which makes
// "Idle", the first one added, the starting state. Only "Pulse" names the "Speed" parameter; the
// others show that it leaves them alone.
class AnimatorTest : public test::RenderFixture {
protected:
    AnimatorTest() {
        GameObject& model = engine.CreateGameObject("Model");
        arm = &engine.CreateGameObject("Arm", &model.GetTransform()).GetTransform();
        arm->SetLocalPosition({0, 5, 0});
        animator = &model.AddComponent<Animator>();
        animator->parameters.push_back({"Speed", 1.0f});
        animator->AddState("Idle", Slide(0, 0, 1, true));
        animator->AddState("Walking", Slide(0, 8, 1, true));
        animator->AddState("Dying", Slide(10, 20, 2, false));
        animator->AddState("Pulse", Slide(0, 4, 1, true), 1.0f, "Speed");
    }

    float ArmX() const { return arm->LocalPosition().x; }

    Transform* arm = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, TheDefaultStatePlaysFromCreation) {
    GameObject& model = engine.CreateGameObject("Other");
    Transform& limb = engine.CreateGameObject("Arm", &model.GetTransform()).GetTransform();
    auto& other = model.AddComponent<Animator>();
    // Names a state that does not exist yet. "Idle" is added first, but "Walking" has to be the
    // current state once it has been added.
    other.defaultState = "Walking";
    other.AddState("Idle", Slide(0, 0, 1, true));
    other.AddState("Walking", Slide(2, 10, 1, true));
    // AddState on an enabled animator starts its default state at once.
    EXPECT_EQ(other.CurrentStateName(), "Walking");
    EXPECT_FLOAT_EQ(limb.LocalPosition().x, 2.0f);
    Frames(2);
    // Two frames are 0.25 s, a quarter of the clip: 2 + 8 * 0.25 = 4.
    EXPECT_FLOAT_EQ(limb.LocalPosition().x, 4.0f);
    EXPECT_FLOAT_EQ(other.CurrentNormalizedTime(), 0.25f);

    EXPECT_EQ(animator->CurrentStateName(), "Idle") << "without a default state: the first one";
}

TEST_F(AnimatorTest, PlaySwitchesAtOnceAndTimeRunsWithTheClock) {
    Frames(1);
    // The last argument is a normalized start time: 0.5 of the clip puts the arm at 4 of 8 without
    // waiting for a frame.
    animator->Play("Walking", 0, 0.5f);
    EXPECT_EQ(animator->CurrentStateName(), "Walking");
    EXPECT_FLOAT_EQ(ArmX(), 4.0f) << "the pose is applied by Play";
    Frames(2);
    EXPECT_FLOAT_EQ(animator->CurrentNormalizedTime(), 0.75f);
    EXPECT_FLOAT_EQ(ArmX(), 6.0f);
    // 0.75 + 3 * 0.125 = 1.125. The normalized time keeps counting past 1, while the pose uses
    // only the fraction: 8 * 0.125 = 1.
    Frames(3);  // 1.125: a looping clip wraps
    EXPECT_FLOAT_EQ(ArmX(), 1.0f);
    EXPECT_FLOAT_EQ(animator->CurrentNormalizedTime(), 1.125f);

    animator->Play("Walking");  // already playing, no time given: goes on
    EXPECT_FLOAT_EQ(animator->CurrentNormalizedTime(), 1.125f);
    // An explicit time restarts even the state that is already playing, unlike the call above
    // without one.
    animator->Play("Walking", 0, 0.0f);
    EXPECT_FLOAT_EQ(animator->CurrentNormalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, ANonLoopingClipHoldsItsLastPose) {
    animator->Play("Dying", 0, 0.0f);
    Frames(24);  // 3 s of a 2 s clip
    EXPECT_FLOAT_EQ(ArmX(), 20.0f);
    EXPECT_EQ(animator->CurrentStateName(), "Dying");
}

TEST_F(AnimatorTest, CrossFadeBlendsOverTheNormalizedLengthOfTheStateItLeaves) {
    // The fade is measured against "Walking", the state being left. Measured against the 2 s of
    // "Dying" it would last 1 s and still be running at the last checks.
    animator->Play("Walking", 0, 0.0f);  // 1 s clip: a 0.5 fade lasts 0.5 s
    animator->CrossFade("Dying", 0.5f, 0);
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->NextStateName(), "Dying");
    Frames(2);  // 0.25 s: halfway
    // Walking at 0.25 s is x = 2; Dying at 0.25 s is x = 11.25; blended half and half.
    EXPECT_FLOAT_EQ(ArmX(), (2.0f + 11.25f) * 0.5f);
    EXPECT_EQ(animator->CurrentStateName(), "Walking");
    // The new state's clock ran during the fade and does not start over when it takes over: 0.5 s
    // of 2 s is 0.25, and 10 + 10 * 0.25 = 12.5.
    Frames(2);  // 0.5 s: the fade is over
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->CurrentStateName(), "Dying");
    EXPECT_FLOAT_EQ(ArmX(), 12.5f);
    EXPECT_FLOAT_EQ(animator->CurrentNormalizedTime(), 0.25f);
}

TEST_F(AnimatorTest, CrossFadeWithZeroDurationSwitchesAtOnce) {
    // With no fade, the start time applies directly: a quarter of "Walking" gives 8 * 0.25 = 2,
    // before any frame has run.
    animator->CrossFade("Walking", 0.0f, 0, 0.25f);
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->CurrentStateName(), "Walking");
    EXPECT_FLOAT_EQ(ArmX(), 2.0f);
}

TEST_F(AnimatorTest, CrossFadeToHashZeroRestartsTheCurrentState) {
    animator->Play("Walking", 0, 0.0f);
    Frames(3);
    EXPECT_FLOAT_EQ(animator->CurrentNormalizedTime(), 0.375f);
    // Hash 0 stands for the current state. Given no start time, this goes back to 0, whereas Play
    // with the name of the playing state would let it go on.
    animator->CrossFade(0, 0.0f);
    EXPECT_EQ(animator->CurrentStateName(), "Walking");
    EXPECT_FLOAT_EQ(animator->CurrentNormalizedTime(), 0.0f);
    EXPECT_FLOAT_EQ(ArmX(), 0.0f);
    EXPECT_EQ(Animator::StringToHash(""), 0);
    EXPECT_NE(Animator::StringToHash("Walking"), 0);
    // Play also accepts the hash of a name, and finds the same state by it.
    animator->Play(Animator::StringToHash("Dying"), 0, 0.0f);
    EXPECT_EQ(animator->CurrentStateName(), "Dying");
}

TEST_F(AnimatorTest, TheSpeedParameterScalesTheStatesThatNameIt) {
    animator->Play("Pulse", 0, 0.0f);
    animator->SetFloat("Speed", 0.0f);
    Frames(4);
    EXPECT_FLOAT_EQ(ArmX(), 0.0f) << "Speed 0 holds the state still";
    // At speed 2 one frame of 0.125 s counts as 0.25 s, so x becomes 4 * 0.25 = 1. The time starts
    // from 0 because the four frames at speed 0 added nothing.
    animator->SetFloat("Speed", 2.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(animator->CurrentNormalizedTime(), 0.25f);
    EXPECT_FLOAT_EQ(ArmX(), 1.0f);
    // "Speed" is still 2 here, yet one frame adds just 0.125, since "Walking" does not name the
    // parameter.
    animator->Play("Walking", 0, 0.0f);  // no speed parameter: the parameter does not apply
    Frames(1);
    EXPECT_FLOAT_EQ(animator->CurrentNormalizedTime(), 0.125f);
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 2.0f);
}

TEST_F(AnimatorTest, ReenablingStartsOverFromTheDefaultState) {
    animator->Play("Dying", 0, 0.5f);
    // Switching the object off and on discards both the state and its time. With no default state
    // named, the animator returns to the first state added.
    animator->GetGameObject().SetActive(false);
    animator->GetGameObject().SetActive(true);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FLOAT_EQ(animator->CurrentNormalizedTime(), 0.0f);
}

TEST_F(AnimatorTest, MisuseIsLoggedAndChangesNothing) {
    animator->Play("Walking", 0, 0.5f);
    // Created after the valid Play, so it captures just the messages of the faulty calls below.
    LogCapture log;
    animator->Play("Flying", 0, 0.0f);
    animator->CrossFade("Flying", 0.5f);
    // The state exists and only the layer is wrong. The call has to be refused, not carried out on
    // layer 0, which would switch to "Dying".
    animator->Play("Dying", 1, 0.0f);
    animator->SetFloat("Jump", 1.0f);
    EXPECT_EQ(animator->CurrentStateName(), "Walking");
    EXPECT_FLOAT_EQ(animator->CurrentNormalizedTime(), 0.5f);
    // One warning comes from Play and one from CrossFade.
    EXPECT_EQ(log.Count(LogLevel::Warning, "Animator on 'Model': no state 'Flying'"), 2u);
    EXPECT_TRUE(
        log.Contains(LogLevel::Warning, "Animator on 'Model': layer 1 does not exist (only layer 0)"));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "Animator on 'Model': parameter 'Jump' does not exist"));
}

TEST_F(AnimatorTest, AStateThatDoesNotAnimateAPropertyLeavesItAtItsRestValue) {
    GameObject& model = engine.CreateGameObject("Rig");
    Transform& leg = engine.CreateGameObject("Leg", &model.GetTransform()).GetTransform();
    leg.SetLocalEulerAngles({0, 0, 0});
    auto kick = std::make_shared<AnimationClip>();
    // A curve with a single key holds the same value at every time, here 40 degrees about x.
    kick->curves.push_back({"Leg", ClipProperty::Rotation, {{0.0f, {40, 0, 0}}}});
    auto& rig = model.AddComponent<Animator>();
    // A state may have no clip at all; it can be played and animates nothing.
    rig.AddState("Stand", nullptr);
    rig.AddState("Kick", kick);
    rig.Play("Kick", 0, 0.0f);
    EXPECT_NEAR(leg.LocalEulerAngles().x, 40.0f, 1e-3f);
    // "Stand" has no curve for the leg, so the 40 degrees left by "Kick" would stay unless the
    // animator put back the rest value it had noted.
    rig.Play("Stand", 0, 0.0f);
    EXPECT_NEAR(leg.LocalEulerAngles().x, 0.0f, 1e-3f);
}

TEST_F(AnimatorTest, BoundPartsMayBeDestroyedAndANewClipIsBoundAgain) {
    GameObject& model = engine.CreateGameObject("Rig");
    GameObject& hand = engine.CreateGameObject("Hand", &model.GetTransform());
    Transform& body = engine.CreateGameObject("Body", &model.GetTransform()).GetTransform();
    Transform& leg = engine.CreateGameObject("Leg", &body).GetTransform();
    auto wave = std::make_shared<AnimationClip>();
    wave->length = 1.0f;
    wave->curves.push_back({"Hand", ClipProperty::Position, {{0.0f, {0, 0, 0}}, {1.0f, {0, 8, 0}}}});
    // Paths start below the animator's own object and name each level, so this finds "Leg" as a
    // child of "Body".
    wave->curves.push_back({"Body/Leg", ClipProperty::Position, {{0.0f, {0, 0, 0}}, {1.0f, {8, 0, 0}}}});
    auto& rig = model.AddComponent<Animator>();
    rig.AddState("Wave", wave);
    Frames(1);
    // One frame of the 1 s clip: 8 * 0.125 = 1.
    EXPECT_FLOAT_EQ(leg.LocalPosition().x, 1.0f);

    // The clip keeps its curve for "Hand", so the animator has to skip that binding from now on
    // and must not write to the freed transform.
    Engine::Destroy(hand);
    Frames(1);
    EXPECT_FLOAT_EQ(leg.LocalPosition().x, 2.0f) << "the parts still there keep moving";

    auto stretch = std::make_shared<AnimationClip>();
    stretch->curves.push_back({"Body", ClipProperty::Scale, {{0.0f, {3, 3, 3}}}});
    // Replaces the clip without calling the animator, which has to notice the change by the next
    // frame and look up the new paths.
    rig.states[0].clip.Set(stretch, "");
    Frames(1);
    EXPECT_FLOAT_EQ(body.LocalScale().x, 3.0f) << "the new clip's paths are bound";
    EXPECT_FLOAT_EQ(leg.LocalPosition().x, 0.0f) << "a part the new clip leaves alone goes back to rest";
}

TEST_F(AnimatorTest, ClipAssetsLoadFromJson) {
    std::string error;
    // The expected length, path and property come from the asset itself, so editing "Walk" can
    // break this test without any change in code.
    auto walk = AnimationClip::Load("Walk", error);
    ASSERT_TRUE(walk) << error;
    EXPECT_FLOAT_EQ(walk->length, 0.8f);
    EXPECT_TRUE(walk->loop);
    ASSERT_FALSE(walk->curves.empty());
    EXPECT_EQ(walk->curves[0].path, "LegL");
    EXPECT_EQ(walk->curves[0].property, ClipProperty::Rotation);
    EXPECT_TRUE(glm::all(glm::epsilonEqual(walk->curves[0].Evaluate(0.2f), glm::vec3(0, 0, 0), 1e-4f)));
    // Compares pointers, so the short name and the full path have to lead to one shared clip, not
    // to two equal ones.
    EXPECT_EQ(AnimationClip::Load("animations/Walk.json", error), walk);
    EXPECT_EQ(AnimationClip::Load("NoSuchClip", error), nullptr);
    // The message gives the path that the short name was turned into, which shows where the loader
    // looked.
    EXPECT_NE(error.find("animations/NoSuchClip.json: cannot open"), std::string::npos) << error;
}

}  // namespace
