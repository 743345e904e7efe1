/*
 * Keeps one playable stage alive at a time and decides what follows it. Start settles the stage
 * order and the gift panel, then Init turns the saved count of cleared levels into a list position
 * and InitStage swaps the live stage for a fresh copy of a template. SubscribeToOutcome feeds that
 * copy's events through EndLevel, which lets one of them lead on to OnGoal or the failure screen.
 * The result buttons come back to Init through ShowInterstitialIfNeed. No caller passes the next
 * level along: OnGoal writes ClearedLevel and Init reads it back, so next and replay share one
 * path.
 */
#include "game/core/StageManager.h"

#include <fmt/format.h>

#include <cassert>
#include <cstdint>
#include <limits>
#include <memory>

#include "engine/assets/Assets.h"
#include "engine/core/Engine.h"
#include "engine/log/Log.h"
#include "engine/reactive/AddTo.h"
#include "engine/run/LaunchOptions.h"
#include "engine/run/RunEvents.h"
#include "game/ads/InterstitialShowTimes.h"
#include "game/ads/InterstitialTimer.h"
#include "game/ads/MediationAdManager.h"
#include "game/ads/RewardIntegrator.h"
#include "game/core/ClearedLevel.h"
#include "game/core/RemoteConfigDataStore.h"
#include "game/services/EventAnalyticsSender.h"
#include "game/services/ProgressionAnalyticsSender.h"
#include "game/services/RatingDialogShower.h"

namespace zorvell {

std::string StageManager::StagePath(int id) {
    // Three digits at least, the sign in front of them ("-007").
    const std::int64_t wide = id;
    // Widening before the negation matters for the smallest int, whose positive counterpart does
    // not fit an int. Ids above 999 simply print more digits: 1234 gives "Stages/Stage_1234".
    return wide < 0 ? fmt::format("{}-{:03d}", STAGE_PATH_PREFIX, -wide)
                    : fmt::format("{}{:03d}", STAGE_PATH_PREFIX, wide);
}

void StageManager::Awake() {
    // The first live manager wins: a second one destroys its own object and leaves Singleton
    // alone. Once the earlier manager is gone its Ref yields null, so the manager of a later scene
    // can take the place.
    if (StageManager* live = Singleton.Get(); live && live != this) {
        engine::Engine::Destroy(GetGameObject());
        return;
    }
    Singleton = this;
}

// The order of steps counts: InitStage indexes _stageNums and calls UpdateProgress, which looks at
// _skinGetPanel, so the list and the panel choice must be settled before Init runs.
void StageManager::Start() {
    if (const auto& stage = engine::LaunchOptions::Current().Stage) {
        _isDebug = true;
        _debugStageNumber = *stage;
    }

    // The order in force now; a fetch applied later takes effect at the next start of the scene.
    if (const RemoteConfigDataStore* store = RemoteConfigDataStore::Instance()) {
        _stageNums = store->StageIdList.Value();
        if (!_stageNums || _stageNums->empty()) {
            engine::Log::Error(
                "StageManager: the stage order StageIdList is empty; the built-in order is played");
            // Dropping the empty list lets the fallback below serve both cases, an empty list and
            // no store, and keeps the list non-empty as InitStage requires.
            _stageNums.reset();
        }
    } else {
        engine::Log::Warning("StageManager: no tuning values; the built-in stage order is played");
    }
    if (!_stageNums)
        _stageNums = std::make_shared<const std::vector<int>>(RemoteConfigDataStore::DefaultStageIdList());

    ChooseSkinGetPanel();
    ConnectAds();
    // The timer also starts with the scene, so the wait that ShowInterstitialIfNeed checks through
    // CanShow does not depend on an ad having been closed first.
    if (InterstitialTimer* timer = InterstitialTimer::Instance()) timer->StartTimer();
    Init();
    WireButtons();
    WireCollectionScreen();
}

void StageManager::ChooseSkinGetPanel() {
    const RemoteConfigDataStore* store = RemoteConfigDataStore::Instance();
    const int pattern = store ? store->SkinProgressABPattern.Value()
                              : RemoteConfigDataStore::DEFAULT_SKIN_PROGRESS_AB_PATTERN;
    // The cleared Refs are what switch the gifts off later: UpdateProgress, ShowSkinGetPanelIfNeed
    // and IsSkinGetPanelOpen each test for null instead of asking for the pattern again. The bar
    // is hidden before its Ref is dropped, because afterwards this class can no longer reach it.
    if (pattern == 2) {
        if (PresentProgress* progress = _progress.Get()) progress->GetGameObject().SetActive(false);
        _progress.Reset();
        if (engine::Button* collection = _skinCollectionBtn.Get())
            collection->GetGameObject().SetActive(false);
        _skinGetPanel.Reset();
    }
    // If the scene sets no second panel, this leaves _skinGetPanel null; UpdateProgress then hides
    // the bar and no award opens.
    if (pattern == 3) _skinGetPanel = _skinGetPanelNoAd;
}

// Without a panel the answer is false, so the buttons that ask here keep working when gifts are
// off.
bool StageManager::IsSkinGetPanelOpen() const {
    const SkinGetPanel* panel = _skinGetPanel.Get();
    return panel && panel->IsOpen();
}

void StageManager::UpdateProgress(int level) {
    PresentProgress* progress = _progress.Get();
    if (!progress) return;
    const SkinCollection* skins = _skinCollection.Get();
    // A bar without skins or without a panel would promise a gift that cannot be given, so it is
    // hidden. Nothing in this class switches the bar on again.
    if (!skins || !_skinGetPanel.Get()) {
        progress->GetGameObject().SetActive(false);
        return;
    }
    if (skins->IsUnlockCompleted()) progress->GetGameObject().SetActive(false);
    progress->SetCurrentPhaseFromLevelBefore(level);
}

void StageManager::ShowSkinGetPanelIfNeed(int level) {
    SkinCollection* skins = _skinCollection.Get();
    PresentProgress* progress = _progress.Get();
    // `level` must be the level just cleared, not the next one; OnGoal passes the number it read
    // before raising the saved count.
    if (!skins || !progress || !_skinGetPanel.Get()) return;
    if (!progress->IsPresentPhase(level)) return;
    if (skins->IsUnlockCompleted() || !skins->NextSkin()) return;
    StartSequence(ShowSkinGetPanel(0.0f));
}

engine::Sequence StageManager::ShowSkinGetPanel(float delay) {
    co_await engine::Seconds{delay};
    // The panel is looked up after the wait, not before, since it may have been destroyed in the
    // meantime.
    if (SkinGetPanel* panel = _skinGetPanel.Get()) panel->GetGameObject().SetActive(true);
}

void StageManager::WireCollectionScreen() {
    CollectionList* view = _skinCollectionView.Get();
    if (!view) return;
    // These lambdas hold a plain `this`, so the subscriptions are tied to this object and must end
    // with it.
    if (engine::Button* open = view->OpenBtn())
        open->OnClickAsObservable().Subscribe([this] { RemoveLevelInPlay(); }).AddTo(GetGameObject());
    if (engine::Button* close = view->CloseBtn())
        close->OnClickAsObservable().Subscribe([this] { Init(); }).AddTo(GetGameObject());
}

void StageManager::RemoveLevelInPlay() {
    CancelInvoke(SHOW_FAIL_RESULT);
    if (Stage* live = _stageInstance.Get()) {
        engine::GameObject& object = live->GetGameObject();
        object.SetActive(false);
        engine::Engine::Destroy(object);
    }
    // Clearing the Ref makes CurrentStage() null at once, which also makes StageCamera leave the
    // view where it is until the next stage is loaded.
    _stageInstance.Reset();
}

void StageManager::ConnectAds() {
    MediationAdManager* ads = MediationAdManager::Instance();
    if (!ads) return;
    ads->ShowBanner();
    // The ad manager outlives this scene: the handler ends with this object.
    const engine::Ref<StageManager> self(this);
    ads->AddOnInterstitialDismissedEventListener(
        [self](const AdSender&, const AdArgs&) {
            if (StageManager* manager = self.Get()) manager->OnInterstitialDismissed();
        },
        &GetGameObject());
}

void StageManager::WireButtons() {
    const engine::Ref<StageManager> self(this);
    if (engine::Button* reset = _resetBtn.Get()) {
        reset->OnClickAsObservable()
            .Subscribe([this] {
                if (IsSkinGetPanelOpen()) return;
                // Counted before the reload is requested, because InitStage reads the count to
                // decide whether the skip button shows.
                ++_stageFaillureCount;
                ShowInterstitialIfNeed();
            })
            .AddTo(GetGameObject());
    }
    if (ResultClearView* clear = _clearResult.Get()) {
        // This handler is not tied to the object's lifetime by AddTo, so it holds a Ref and looks
        // the manager up on each click.
        clear->OnClickNextBtn += [self] {
            StageManager* manager = self.Get();
            if (manager && !manager->IsSkinGetPanelOpen()) manager->ShowInterstitialIfNeed();
        };
    }
    if (ResultFailureView* failure = _failResult.Get()) {
        failure->OnClickReplayBtn += [self] {
            if (StageManager* manager = self.Get(); manager && !manager->IsSkinGetPanelOpen()) {
                ++manager->_stageFaillureCount;
                manager->ShowInterstitialIfNeed();
            }
        };
    }
    if (engine::Button* skip = _skipBtn.Get()) {
        skip->OnClick.AddListener([self] {
            if (!self.Get() || self->IsSkinGetPanelOpen()) return;
            if (RewardIntegrator* rewards = RewardIntegrator::Instance()) {
                // The reward can arrive long after the click, so the manager is looked up once
                // more inside the callback.
                rewards->ShowReward([self] {
                    if (StageManager* manager = self.Get()) manager->OnSkipReward();
                });
            }
        });
    }
}

int StageManager::LevelInPlay() {
    return ClearedLevel::LevelInPlay();
}

void StageManager::Init() {
    // The position is kept because OnSkipReward needs it later, when no stage event is there to
    // supply it.
    _stageIndex = GetIndexFromLevel(LevelInPlay());
    InitStage(_stageIndex);
}

int StageManager::GetIndexFromLevel(int level) const {
    const std::int64_t count = _stageNums ? static_cast<std::int64_t>(_stageNums->size()) : 0;
    if (count == 0) return 0;
    // 64-bit and floored, so a damaged save (a negative or huge count) still lands in the list.
    const std::int64_t index = (static_cast<std::int64_t>(level) - 1) % count;
    // With 10 ids, level 10 gives 9 and level 11 gives 0 again. Level 0 gives -1 % 10 = -1, which
    // becomes 9.
    return static_cast<int>(index < 0 ? index + count : index);
}

void StageManager::InitStage(int index) {
    const int level = LevelInPlay();

    if (ColorThemeSetter* themes = _colorThemeSetter.Get()) themes->SetColor(level);
    if (engine::Text* label = _levelText.Get()) label->SetText("Level " + std::to_string(level));
    if (ResultClearView* clear = _clearResult.Get()) clear->Hide();
    if (ResultFailureView* failure = _failResult.Get()) failure->Hide();
    // A failure screen still pending from the level being replaced must not cover the new one.
    CancelInvoke(SHOW_FAIL_RESULT);
    if (engine::Button* skip = _skipBtn.Get()) skip->GetGameObject().SetActive(_stageFaillureCount > 0);
    // Both marks are cleared before the new copy exists, so its first event finds the level open
    // and an earlier clear does not block the next one.
    _outcome = LevelOutcome::None;
    _goalCounted = false;

    // The old stage goes first: its outcome subscriptions belong to its object and must not answer
    // for the level that follows.
    if (Stage* live = _stageInstance.Get()) {
        engine::GameObject& object = live->GetGameObject();
        object.SetActive(false);
        engine::Engine::Destroy(object);
    }
    _stageInstance.Reset();

    assert(_stageNums && index >= 0 && static_cast<std::size_t>(index) < _stageNums->size());
    // Debug mode replaces only the id. `index` still follows the level, so the second template try
    // and the position sent to analytics come from the stage order.
    const int stageId = _isDebug ? _debugStageNumber : (*_stageNums)[static_cast<std::size_t>(index)];
    const engine::GameObject* stageTemplate = FindStageTemplate(index, stageId);
    if (!stageTemplate) {
        engine::Log::Error("StageManager: no stage could be loaded for level {} (stage id {})", level,
                           stageId);
        return;
    }

    engine::GameObject& copy =
        GetEngine().Instantiate(*stageTemplate, stageTemplate->GetTransform().LocalPosition(),
                                stageTemplate->GetTransform().LocalRotation());
    // The copy takes the template's name because run events and analytics report the stage by its
    // object's name.
    copy.SetName(stageTemplate->Name());
    copy.SetActive(true);
    Stage* stage = copy.GetComponent<Stage>();
    _stageInstance = stage;
    if (!stage) return;  // destroyed by its own creation calls; nothing to listen to

    SubscribeToOutcome(*stage, index);
    UpdateProgress(level);
    // A level made in a first-frame pass (the scene's start) starts in that
    // frame, one made later (Next, replay, reset) in the next. Counting the
    // physics steps and the level's time from the frame it starts in makes it
    // play the same however and at whichever frame it was reached.
    const engine::Ref<StageManager> self(this);
    // The subscription belongs to the copy, so a stage replaced before it starts reports no load.
    // `level` is captured by value and stays the number this copy was made for.
    stage->OnStarted()
        .Subscribe([self, level] {
            StageManager* manager = self.Get();
            if (!manager) return;
            manager->GetEngine().RestartFixedSteps();
            manager->PostRunEvent(engine::RunEvents::LEVEL_LOADED, level);
        })
        .AddTo(copy);
}

const engine::GameObject* StageManager::FindStageTemplate(int index, int stageId) {
    // For example, index 1 with id 57 tries "Stages/Stage_057", then "Stages/Stage_002", then a
    // random one. The generator is drawn from only after both tries fail, so a normal load does
    // not disturb its sequence.
    if (const engine::GameObject* found = LoadStageTemplate(StagePath(stageId))) return found;
    if (const engine::GameObject* found = LoadStageTemplate(StagePath(index + 1))) return found;
    // The upper bound of Range is exclusive, hence the + 1 that keeps FALLBACK_STAGE_MAX itself in
    // the draw.
    const int randomId = GetEngine().GetRandom().Range(FALLBACK_STAGE_MIN, FALLBACK_STAGE_MAX + 1);
    return LoadStageTemplate(StagePath(randomId));
}

const engine::GameObject* StageManager::LoadStageTemplate(const std::string& path) {
    // A missing file is expected here, as FindStageTemplate probes several paths; only a template
    // that exists but cannot be played is logged.
    const engine::GameObject* root = engine::Assets::LoadTemplate(path, engine::Assets::IfMissing::Quiet);
    if (!root) return nullptr;
    const Stage* stage = root->GetComponent<Stage>();
    const char* missing = nullptr;
    // The Stage test must come first, since the next branch calls through the pointer. Only the
    // first missing part is named.
    if (!stage) {
        missing = "Stage on its root";
    } else if (!stage->PlaceholderPlayer()) {
        missing = "player (the _player of its Stage)";
    } else if (!root->GetComponentInChildren<::zorvell::Goal>(true)) {
        missing = "goal";
    }
    if (missing) {
        engine::Log::Error("stage template {} has no {}; it is not loaded", path, missing);
        return nullptr;
    }
    return root;
}

void StageManager::SubscribeToOutcome(Stage& stage, int index) {
    // All three subscriptions are owned by the stage, including the one on the bottom line, which
    // outlives it. Otherwise a fall in a later level would also reach the handlers of earlier
    // ones.
    engine::GameObject& owner = stage.GetGameObject();
    const engine::Ref<StageManager> self(this);
    const engine::Observable<engine::Unit> goal = stage.OnGoal();
    const engine::Observable<engine::Unit> dead = stage.OnDead();
    engine::Observable<engine::Unit> fell;
    if (StageBottomLineCollider* bottom = _bottomLine.Get()) fell = bottom->OnCollision();

    // The first of goal, death and fall ends the level; the other two are ignored from then on.
    goal.TakeUntil(dead)
        .TakeUntil(fell)
        .First()
        .Subscribe([self, index] {
            StageManager* manager = self.Get();
            // EndLevel is a second gate behind the streams: a skip reward does not pass through
            // them, so a goal, death or fall after a skip is turned away here.
            if (manager && manager->EndLevel(LevelOutcome::Goal)) manager->OnGoal(index);
        })
        .AddTo(owner);

    dead.TakeUntil(goal)
        .TakeUntil(fell)
        .First()
        .Subscribe([self] {
            StageManager* manager = self.Get();
            if (!manager || !manager->EndLevel(LevelOutcome::Dead)) return;
            // The kind: what killed him, as his hazard rule tags it ("Saw", "Needle", "Fire", ...).
            const Stage* live = manager->CurrentStage();
            const Player* player = live ? live->player.Get() : nullptr;
            manager->PostRunEvent(engine::RunEvents::DEAD, LevelInPlay(), player ? player->KilledBy() : "");
            // The call is scheduled under a name so that InitStage, RemoveLevelInPlay and
            // OnSkipReward can cancel it during the delay. The run event above is posted at the
            // death itself, not with the screen.
            manager->Invoke(SHOW_FAIL_RESULT, FAIL_RESULT_DELAY, [manager] { manager->ShowFailResult(); });
        })
        .AddTo(owner);

    fell.TakeUntil(goal)
        .TakeUntil(dead)
        .First()
        .Subscribe([self] {
            StageManager* manager = self.Get();
            if (!manager || !manager->EndLevel(LevelOutcome::Fell)) return;
            manager->PostRunEvent(engine::RunEvents::FELL, LevelInPlay());
            manager->ShowFailResult();
        })
        .AddTo(owner);
}

bool StageManager::EndLevel(LevelOutcome outcome) {
    // The outcome leaves None once per load and only InitStage puts it back. Callers must act only
    // on true.
    if (_outcome != LevelOutcome::None) return false;
    _outcome = outcome;
    return true;
}

void StageManager::OnSkipReward() {
    if (_outcome == LevelOutcome::Goal || _outcome == LevelOutcome::Skipped) return;
    if (_outcome == LevelOutcome::Dead || _outcome == LevelOutcome::Fell) {
        // The ad was watched: the failure, shown or still pending, gives way to the clear.
        CancelInvoke(SHOW_FAIL_RESULT);
        if (ResultFailureView* failure = _failResult.Get()) failure->Hide();
    }
    // Set directly and not through EndLevel, which would refuse the change from Dead or Fell to
    // Skipped.
    _outcome = LevelOutcome::Skipped;
    OnGoal(_stageIndex);
}

void StageManager::ShowRatingDialogIfNeed(int level) {
    if (level <= 3 || RatingDialogShower::IsAlreadyRated()) return;
    if (RatingDialogShower* shower = RatingDialogShower::Singleton.Get()) shower->Show();
}

void StageManager::OnGoal(int index) {
    if (_goalCounted) return;  // one clear per level load, whoever reports it
    _goalCounted = true;
    // Read before SetValue below, which moves LevelInPlay() on: with 6 cleared this is 7, and
    // after the write the same call would return 8.
    const int level = LevelInPlay();
    PostRunEvent(engine::RunEvents::GOAL, level);
    if (ResultClearView* clear = _clearResult.Get()) clear->Show();
    PostRunEvent(engine::RunEvents::CLEAR_SCREEN, level);
    ShowSkinGetPanelIfNeed(level);
    // With the count back at 0, InitStage hides the skip button for the next level.
    _stageFaillureCount = 0;
    ShowRatingDialogIfNeed(level);
    ClearedLevel::SetValue(level);  // the count of cleared levels, now including this one

    // Both senders get the level just cleared, read back after the write.
    const int cleared = ClearedLevel::Value();
    // The stage can be gone by now, for instance when the collection screen removed it; the name
    // sent is then empty.
    const Stage* stage = _stageInstance.Get();
    const std::string stageName = stage ? stage->GetGameObject().Name() : std::string();
    if (EventAnalyticsSender* events = EventAnalyticsSender::Instance())
        events->PostLevelEnd(cleared, stageName);
    if (ProgressionAnalyticsSender* progression = ProgressionAnalyticsSender::Instance())
        progression->PostLevelEnd(cleared, stageName, index + 1);
}

void StageManager::ShowFailResult() {
    if (ResultFailureView* failure = _failResult.Get()) failure->Show();
    PostRunEvent(engine::RunEvents::FAIL_SCREEN, LevelInPlay());
}

void StageManager::ShowInterstitialIfNeed() {
    const int cleared = ClearedLevel::Value();
    const RemoteConfigDataStore* store = RemoteConfigDataStore::Instance();
    const int firstShow =
        store ? store->InterstitialFirstShow.Value() : RemoteConfigDataStore::DEFAULT_INTERSTITIAL_FIRST_SHOW;
    // After a win the count already includes the level just cleared. With a first show of 5,
    // leaving level 4 after its clear loads at once, and leaving level 5 is the first time the
    // timer is asked.
    if (cleared < firstShow) {
        Init();
        return;
    }
    const InterstitialTimer* timer = InterstitialTimer::Instance();
    if (!timer || !timer->CanShow()) {
        Init();
        return;
    }
    // An interstitial is due. It loads the level when dismissed; without one to show, the level loads now.
    const engine::Ref<StageManager> self(this);
    const auto init = [self] {
        if (StageManager* manager = self.Get()) manager->Init();
    };
    if (MediationAdManager* ads = MediationAdManager::Instance())
        ads->ShowInterstitial(init, init);
    else
        Init();
}

// The new count is saved before it is reported, and the timer restarts here so that the next wait
// runs from the closing of this ad. Init comes last and loads the level the ad was holding back.
void StageManager::OnInterstitialDismissed() {
    // A damaged count at the largest int stays there rather than overflowing.
    const int shown = InterstitialShowTimes::Value();
    const int count = shown < std::numeric_limits<int>::max() ? shown + 1 : shown;
    InterstitialShowTimes::SetValue(count);
    ReportInterstitialShown(count);
    if (InterstitialTimer* timer = InterstitialTimer::Instance()) timer->StartTimer();
    Init();
}

void StageManager::ReportInterstitialShown(int count) {
    if (EventAnalyticsSender* events = EventAnalyticsSender::Instance())
        events->PostEventOnINSTShownIfNeed(count);
    if (ProgressionAnalyticsSender* progression = ProgressionAnalyticsSender::Instance())
        progression->PostEventOnINSTShownIfNeed(count);
}

void StageManager::PostRunEvent(const char* name, int level, std::string_view kind) const {
    const Stage* stage = _stageInstance.Get();
    engine::RunEvents* sink = engine::RunEvents::Current();
    if (!sink) return;
    // The stage name is empty when no stage is live; the event is still posted with its level and
    // time.
    sink->Add(name, engine::Engine::Current().Time().time, level,
              stage ? stage->GetGameObject().Name() : std::string(), kind);
}

}  // namespace zorvell
