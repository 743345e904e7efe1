#pragma once
// RewardIntegrator: runs one rewarded ad (slot 0) for a caller and runs the
// caller's reward action when the reward arrives, or at once when no ad is
// ready. The skin award panel and the stage manager's skip button use it.
//
//   if (auto* rewards = RewardIntegrator::Instance())
//       rewards->ShowReward([this] { OnSkipReward(); });
//
// At its first frame it listens for rewards of slot 0 on the ad manager
// (rewards of other slots are never heard). ShowReward stops the sequence
// started last, so only the latest caller's action can still run, then
// starts a new one: it clears the received flag, asks the ad manager to show
// slot 0 (whose fallback grants the reward at once when nothing is ready)
// and, from that frame on, once per frame, runs the action once as soon as
// a reward has been received. An ad closed before its reward grants nothing;
// the sequence keeps waiting until the next ShowReward stops it. Without an
// ad manager the reward is granted at once.

#include <functional>

#include "engine/core/Sequence.h"
#include "game/core/SingletonComponent.h"

namespace zorvell {

class RewardIntegrator final : public SingletonComponent<RewardIntegrator> {
    ENGINE_COMPONENT(RewardIntegrator)
public:
    /// The rewarded slot this integrator shows.
    static constexpr int SLOT = 0;

    RewardIntegrator() = default;

    /// Shows the rewarded ad of slot 0 and runs `onReceivedReward` once its reward arrives.
    void ShowReward(std::function<void()> onReceivedReward);

    /// True while a reward sequence is waiting for its reward.
    bool IsWaiting() const { return _subscriber.IsRunning(); }

protected:
    void Start() override;

private:
    engine::Sequence RewardSequence(std::function<void()> onReceivedReward);

    bool _received = false;
    engine::SequenceHandle _subscriber;
};

}  // namespace zorvell
