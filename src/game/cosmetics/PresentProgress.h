#pragma once
// PresentProgress: the gift progress bar shown during play. One part per
// level of the current gift phase; the last part stands for the gift. Parts
// of levels already cleared in the phase are tinted complete, the level in
// play current (and its pulse animation runs), the rest not complete.
//
// The bar keeps no state of its own: everything follows from the level
// number. The first phase uses three parts (parts 0, 1 and the gift part);
// every later phase uses all N parts. The gift levels are 3, 3 + N, 3 + 2N …
//
//   progress->SetCurrentPhaseFromLevelBefore(ClearedLevel::Value() + 1);
//   if (progress->IsPresentPhase(levelJustCleared)) ... award a skin ...
//
// A bar authored with fewer than three parts cannot show a phase: it logs an
// error and hides itself, and no level is a gift level. A damaged negative
// level still lands on a part (the modulo is floored).

#include <vector>

#include "engine/core/Component.h"
#include "engine/render/Animator.h"
#include "engine/ui/Image.h"

namespace zorvell {

class PresentProgress final : public engine::Component {
    ENGINE_COMPONENT(PresentProgress)
public:
    /// Float parameter of each part's animator: 1 on the current part, 0 elsewhere.
    static constexpr const char* SPEED = "Speed";

    PresentProgress() = default;

    /// Shows the bar for `level` (1-based), the level about to be played.
    void SetCurrentPhaseFromLevelBefore(int level);
    /// True when clearing `level` earns the gift (the last level of its phase).
    bool IsPresentPhase(int level) const;
    /// Tints the current part complete and restarts every part's animation.
    void SetCurrentPhaseComplete();

    /// Position of the current part in the displayed sequence.
    int CurrentIndex() const { return currentIndex; }
    int FirstPartCount() const { return firstPartCount; }
    const std::vector<engine::Ref<engine::Image>>& ProgressParts() const { return _progressParts; }
    /// True when the bar has enough parts to show a phase.
    bool IsUsable() const { return _progressParts.size() >= static_cast<std::size_t>(firstPartCount); }

    void VisitFields(engine::FieldVisitor& v) override {
        v.Field("_progressParts", _progressParts);
        v.Field("_colorComplete", _colorComplete);
        v.Field("_colorCurrent", _colorCurrent);
        v.Field("_colorNotComplete", _colorNotComplete);
    }

protected:
    void Start() override;

private:
    /// Index of the current part for `level` in its phase's displayed sequence.
    int GetIndexFromLevel(int level) const;
    void _SetCurrentPhaseFromLevelBeforeUntil3(int level);
    void BuildAnimatorsIfNeed();
    /// Shows displayed element `j`: the part's image and its animator.
    void ShowElement(int j, engine::Image* part, engine::Animator* animator);
    /// Logs and hides the bar when it has too few parts; false then.
    bool CheckParts();

    std::vector<engine::Ref<engine::Image>> _progressParts;
    glm::vec4 _colorComplete{0.36f, 0.78f, 0.36f, 1.0f};
    glm::vec4 _colorCurrent{1.0f, 0.8f, 0.2f, 1.0f};
    glm::vec4 _colorNotComplete{0.7f, 0.7f, 0.7f, 1.0f};
    int currentIndex = 0;
    int firstPartCount = 3;
    std::vector<engine::Ref<engine::Animator>> _progressAnimators;
    bool _animatorsBuilt = false;
};

}  // namespace zorvell
