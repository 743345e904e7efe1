#pragma once
// ProgressionAnalyticsSender: level ends as progression events and closed
// interstitials as ad events, to the progression-analytics service. A scene
// singleton of the game scene; it starts the service at its first frame.
//
//   sender->PostLevelEnd(3, "Stage_014", 12);
//     log  "level_end: {level: 3, stage_id: 12, stage_name: Stage_014"
//     sent Complete "Level_003" "Level_Progress", Complete "Id_012" "Stage_Id_Progress"
//   sender->PostEventOnINSTShownIfNeed(times);   // an interstitial ad event, every call
//
// The ad-network name is the setting analytics.adNetworkName.

#include <string>

#include "game/core/SingletonComponent.h"

namespace zorvell {

class ProgressionAnalyticsSender final : public SingletonComponent<ProgressionAnalyticsSender> {
    ENGINE_COMPONENT(ProgressionAnalyticsSender)
public:
    /// Seconds reported as the duration of a shown interstitial.
    static constexpr int INTERSTITIAL_DURATION = 30;
    /// Ad-network name used when the settings give none.
    static constexpr const char* DEFAULT_AD_NETWORK = "DesktopMediation";

    ProgressionAnalyticsSender() = default;

    /// `level`: the level just cleared; `stageId`: its 1-based position in the stage order.
    void PostLevelEnd(int level, const std::string& stageName, int stageId);
    /// One interstitial ad event; `times` does not change it.
    void PostEventOnINSTShownIfNeed(int times);

    /// `number` in decimal with at least three digits ("007", "1234", "-007").
    static std::string Format000(int number);

protected:
    void Start() override;
};

}  // namespace zorvell
