/*
 * A reward event and the waiting sequence meet only in the _received flag: the listener added in
 * Start raises it, and the sequence polls it and runs the caller's action. Each request clears the
 * flag first, so a reward left over from an earlier ad cannot pay for a new one.
 */
#include "game/ads/RewardIntegrator.h"

#include "game/ads/MediationAdManager.h"

namespace zorvell {

void RewardIntegrator::Start() {
    MediationAdManager* ads = MediationAdManager::Instance();
    if (!ads) return;
    const engine::Ref<RewardIntegrator> self(this);
    // The listener goes through a Ref, so an event that comes after this component is gone does
    // nothing.
    ads->AddOnRewardedAdReceivedRewardEventListener(
        [self](const AdSender&, const AdArgs&) {
            if (RewardIntegrator* integrator = self.Get()) integrator->_received = true;
        },
        SLOT, this);
}

void RewardIntegrator::ShowReward(std::function<void()> onReceivedReward) {
    if (_subscriber.IsRunning()) StopSequence(_subscriber);
    _subscriber = StartSequence(RewardSequence(std::move(onReceivedReward)));
}

engine::Sequence RewardIntegrator::RewardSequence(std::function<void()> onReceivedReward) {
    _received = false;
    if (MediationAdManager* ads = MediationAdManager::Instance()) {
        ads->ShowReward(onReceivedReward, onReceivedReward, SLOT);
    } else if (onReceivedReward) {
        onReceivedReward();  // no ad to watch: the reward is granted as if none were ready
    }
    while (true) {
        if (_received) {
            if (onReceivedReward) onReceivedReward();
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

}  // namespace zorvell
