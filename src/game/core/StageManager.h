#pragma once
// StageManager: the level loop of the game scene.
//
// The level in play is ClearedLevel::Value() + 1. Level n plays the stage id
// at position (n − 1) mod k of the stage order `StageNums` (k ids, taken from
// the tuning value StageIdList once, at the first frame), so the order wraps
// around after its last id. The stage template is "Stages/Stage_" plus the id
// with at least three digits ("Stages/Stage_007"); when it is missing (or is
// not a usable stage) the position + 1 is tried, then a random id from 2 to 9
// drawn with the engine's generator. With `_isDebug` (the scene, or the
// `--stage ID` launch option) every level plays `_debugStageNumber`.
//
// Each level ends once, with the first of four outcomes:
//   goal         the stage's OnGoal: clear screen, ClearedLevel + 1, failures back to 0;
//   skip         the reward of the skip button's rewarded ad: counted as a goal;
//   death        the stage's OnDead: failure screen 1.0 s later (scaled time);
//   bottom line  the player falls out: failure screen at once.
// A later outcome of the same level is ignored, with one exception: a skip
// reward after a death or a fall still counts (the player watched the ad);
// it hides the failure screen and drops the pending one. OnGoal counts at
// most once per level load. A pending failure screen is dropped when the
// next level loads.
//
// Leaving a level (next on the clear screen, replay on the failure screen, or
// the reset button at any time; replay and reset count a failure) goes through
// ShowInterstitialIfNeed(): with fewer cleared levels than InterstitialFirstShow,
// or while the interstitial timer does not allow one, the level in play loads
// at once; otherwise the ad manager shows an interstitial, and the level loads
// when it is dismissed (OnInterstitialDismissed: count, timer, load). With no
// interstitial configured or loaded, or no ad manager, the level loads at
// once. The skip button is visible only after a failure of the level in play.
//
// At the first frame the manager shows the banner and registers its
// interstitial-dismissed handler with the ad manager (bound to this object:
// a later game scene's manager registers its own).
//
// The collection screen's open button removes the level in play (and drops a
// pending failure screen); its close button loads the level in play again from
// its beginning, with the skin now selected: no failure is counted and no
// interstitial is considered.
//
// Gifts and themes: each level load sets the colour theme of the level and
// shows the gift progress bar for it (hidden once every skin is unlocked).
// A cleared gift level with a skin still locked opens the award panel on a
// later frame, over the clear screen; while it is open, next, replay, reset
// and skip do nothing. With SkinProgressABPattern 2 there is no bar, no
// collection button and no panel; with 3 the second panel is used.
//
// The run events "level-loaded", "goal", "dead", "fell", "clear-screen" and
// "fail-screen" are posted where these things happen; "level-loaded" at the
// level's first frame (its Stage's Start), where the engine's physics steps
// are also restarted, so a level plays the same however it was reached.
//
//   if (StageManager* manager = StageManager::Singleton.Get())
//       if (Stage* stage = manager->CurrentStage()) cut(stage->Boards);

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/core/RemoteConfigDataSet.h"
#include "game/core/ResultClearView.h"
#include "game/core/ResultFailureView.h"
#include "game/core/Stage.h"
#include "game/core/StageBottomLineCollider.h"
#include "game/cosmetics/CollectionList.h"
#include "game/cosmetics/ColorThemeSetter.h"
#include "game/cosmetics/PresentProgress.h"
#include "game/cosmetics/SkinCollection.h"
#include "game/cosmetics/SkinGetPanel.h"

namespace zorvell {

class StageManager final : public engine::Component {
    ENGINE_COMPONENT(StageManager)
public:
    /// Path prefix of the stage templates.
    static constexpr const char* STAGE_PATH_PREFIX = "Stages/Stage_";
    /// Inclusive range of the random stage id tried when neither the id nor the position has a template.
    static constexpr int FALLBACK_STAGE_MIN = 2;
    static constexpr int FALLBACK_STAGE_MAX = 9;
    /// Seconds between a death and the failure screen (scaled time).
    static constexpr float FAIL_RESULT_DELAY = 1.0f;
    /// Name of the delayed call that shows the failure screen after a death.
    static constexpr const char* SHOW_FAIL_RESULT = "ShowFailResult";

    StageManager() = default;

    /// The live instance (absent when none, or once it is destroyed).
    static inline engine::Ref<StageManager> Singleton;

    /// The live stage, or null between a destruction and the next load.
    Stage* CurrentStage() const { return _stageInstance.Get(); }

    /// "Stages/Stage_" + `id` with at least three digits ("Stages/Stage_007", "Stages/Stage_115").
    static std::string StagePath(int id);
    /// The level in play: ClearedLevel + 1 (levels count from 1).
    static int LevelInPlay();

    // --- the level loop (called by the buttons, the result screens and the ad events) ---
    /// Loads the level in play: InitStage(GetIndexFromLevel(ClearedLevel + 1)).
    void Init();
    /// Replaces the live stage by a new one for stage-order position `index`.
    void InitStage(int index);
    /// (level − 1) mod the number of ids in StageNums (never negative).
    int GetIndexFromLevel(int level) const;
    /// The level at position `index` has been cleared.
    void OnGoal(int index);
    /// Shows the failure screen.
    void ShowFailResult();
    /// The rating check of a clear: from level 4 on, the rating dialog once per install.
    void ShowRatingDialogIfNeed(int level);
    /// Ends a result screen or a reset: loads the level in play, at once or after an interstitial.
    void ShowInterstitialIfNeed();
    /// Handler of every closed interstitial: counts it, restarts the interstitial timer, loads the level.
    void OnInterstitialDismissed();
    /// The reward of the skip button's rewarded ad: the level in play counts as cleared.
    void OnSkipReward();
    /// The skin award check for `level`, the level just cleared: opens the
    /// award panel on a later frame when it is a gift level and a skin is locked.
    void ShowSkinGetPanelIfNeed(int level);

    /// The gift progress bar, the award panel in use and the colour themes (null when absent).
    PresentProgress* Progress() const { return _progress.Get(); }
    SkinGetPanel* SkinGetPanelInUse() const { return _skinGetPanel.Get(); }
    ColorThemeSetter* ColorThemes() const { return _colorThemeSetter.Get(); }
    /// True while the award panel is open: the buttons under it do nothing.
    bool IsSkinGetPanelOpen() const;

    /// The stage order in force (taken at the first frame).
    const RemoteConfigIntList& StageNums() const { return _stageNums; }
    /// Stage-order position of the level in play.
    int StageIndex() const { return _stageIndex; }
    /// Failures (resets and replays) of the level in play since the last clear.
    int StageFaillureCount() const { return _stageFaillureCount; }
    bool IsDebug() const { return _isDebug; }
    int DebugStageNumber() const { return _debugStageNumber; }

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("_resetBtn", _resetBtn);
        v.Field("_levelText", _levelText);
        v.Field("_clearResult", _clearResult);
        v.Field("_failResult", _failResult);
        v.Field("_bottomLine", _bottomLine);
        v.Field("_skipBtn", _skipBtn);
        v.Field("_colorThemeSetter", _colorThemeSetter);
        v.Field("_progress", _progress);
        v.Field("_skinCollection", _skinCollection);
        v.Field("_skinGetPanel", _skinGetPanel);
        v.Field("_skinGetPanelNoAd", _skinGetPanelNoAd);
        v.Field("_skinCollectionBtn", _skinCollectionBtn);
        v.Field("_skinCollectionView", _skinCollectionView);
        v.Field("_isDebug", _isDebug);
        v.Field("_debugStageNumber", _debugStageNumber);
    }

protected:
    void Awake() override;
    void Start() override;

private:
    /// How the level in play ended, if it has.
    enum class LevelOutcome { None, Goal, Skipped, Dead, Fell };

    /// The stage template at `path` when it is a usable stage; null (an error
    /// line naming what is missing, none for a missing file) otherwise.
    static const engine::GameObject* LoadStageTemplate(const std::string& path);
    /// The template for position `index` with the fall-backs; null when even the last is unusable.
    const engine::GameObject* FindStageTemplate(int index, int stageId);
    void SubscribeToOutcome(Stage& stage, int index);
    void WireButtons();
    void WireCollectionScreen();
    /// The collection screen opened: the live stage goes, with any failure screen still pending.
    void RemoveLevelInPlay();
    /// Shows the banner and registers OnInterstitialDismissed with the ad manager.
    void ConnectAds();
    /// Ends the level with `outcome` when it has not ended yet; false when it had.
    bool EndLevel(LevelOutcome outcome);
    /// The analytics of a closed interstitial: `count` is the new number of closed interstitials.
    void ReportInterstitialShown(int count);
    /// The gift side of the first frame: drops the bar and the panel with
    /// SkinProgressABPattern 2, takes the second panel with 3.
    void ChooseSkinGetPanel();
    /// Shows the gift progress bar for `level`, or hides it.
    void UpdateProgress(int level);
    /// Opens the award panel after `delay` seconds (never within the current frame).
    engine::Sequence ShowSkinGetPanel(float delay);
    /// Posts run event `name` with the level in play and stage name, and `kind` (empty: none).
    void PostRunEvent(const char* name, int level, std::string_view kind = {}) const;

    engine::Ref<engine::Button> _resetBtn;
    engine::Ref<engine::Text> _levelText;
    engine::Ref<ResultClearView> _clearResult;
    engine::Ref<ResultFailureView> _failResult;
    engine::Ref<StageBottomLineCollider> _bottomLine;
    engine::Ref<engine::Button> _skipBtn;
    engine::Ref<ColorThemeSetter> _colorThemeSetter;
    engine::Ref<PresentProgress> _progress;
    engine::Ref<SkinCollection> _skinCollection;
    engine::Ref<SkinGetPanel> _skinGetPanel;
    engine::Ref<SkinGetPanel> _skinGetPanelNoAd;
    engine::Ref<engine::Button> _skinCollectionBtn;
    engine::Ref<CollectionList> _skinCollectionView;
    bool _isDebug = false;
    int _debugStageNumber = 1;

    RemoteConfigIntList _stageNums;
    int _stageIndex = 0;
    int _stageFaillureCount = 0;
    engine::Ref<Stage> _stageInstance;
    LevelOutcome _outcome = LevelOutcome::None;
    bool _goalCounted = false;  // OnGoal counted this level load already
};

}  // namespace zorvell
