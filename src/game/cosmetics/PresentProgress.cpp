/*
 * Turns a level number into a position in the displayed sequence, kept in currentIndex, and paints
 * the parts from it. SetCurrentPhaseFromLevelBefore sets that position and SetCurrentPhaseComplete
 * reads it later, so the former has to run first for a level. Both check the part count and build
 * the animator list themselves, so neither depends on Start.
 */
#include "game/cosmetics/PresentProgress.h"

#include <cstdint>

#include "engine/core/GameObject.h"
#include "engine/log/Log.h"

namespace zorvell {

namespace {

/// `value` mod `count` in 0 … count − 1, also for a negative value.
int FlooredMod(std::int64_t value, std::int64_t count) {
    // The C++ remainder takes the sign of `value`: level 0 in the first phase gives −1 % 3 = −1,
    // which becomes 2.
    const std::int64_t rest = value % count;
    return static_cast<int>(rest < 0 ? rest + count : rest);
}

}  // namespace

void PresentProgress::Start() {
    if (!CheckParts()) return;
    BuildAnimatorsIfNeed();
}

bool PresentProgress::CheckParts() {
    if (IsUsable()) return true;
    engine::Log::Error("PresentProgress on {}: {} parts, at least {} are needed; the bar is hidden",
                       GetGameObject().Name(), _progressParts.size(), firstPartCount);
    GetGameObject().SetActive(false);
    return false;
}

// Callers check the part count first, because the second modulo would divide by zero on an empty
// list. With five parts, level 2 gives 1, level 4 gives 0, level 8 gives 4 and level 9 gives 0
// again.
int PresentProgress::GetIndexFromLevel(int level) const {
    const std::int64_t first = firstPartCount;
    const std::int64_t wide = level;
    if (wide <= first) return FlooredMod(wide - 1, first);
    return FlooredMod(wide - first - 1, static_cast<std::int64_t>(_progressParts.size()));
}

bool PresentProgress::IsPresentPhase(int level) const {
    if (!IsUsable()) return false;
    const int index = GetIndexFromLevel(level);
    if (level <= firstPartCount) return index == firstPartCount - 1;
    return index == static_cast<int>(_progressParts.size()) - 1;
}

void PresentProgress::BuildAnimatorsIfNeed() {
    // A phase may be shown before Start runs; returning here then keeps Start from setting the
    // current part's speed back to 0.
    if (_animatorsBuilt) return;
    _animatorsBuilt = true;
    for (const auto& part : _progressParts) {
        engine::Animator* animator =
            part.Get() ? part->GetGameObject().GetComponent<engine::Animator>() : nullptr;
        // A missing image or animator still adds an empty entry, so animator i belongs to part i.
        _progressAnimators.emplace_back(animator);
    }
    for (const auto& animator : _progressAnimators)
        if (animator.Get()) animator->SetFloat(SPEED, 0.0f);
}

void PresentProgress::ShowElement(int j, engine::Image* part, engine::Animator* animator) {
    if (part) {
        part->GetGameObject().SetActive(true);
        // `j` and currentIndex are positions in the displayed sequence, not part indices: in the
        // first phase of a five-part bar, j = 2 comes with part 4.
        part->SetColor(j < currentIndex   ? _colorComplete
                       : j > currentIndex ? _colorNotComplete
                                          : _colorCurrent);
    }
    if (animator) {
        animator->SetFloat(SPEED, j == currentIndex ? 1.0f : 0.0f);
        animator->CrossFade(0, 0.0f);
    }
}

void PresentProgress::SetCurrentPhaseFromLevelBefore(int level) {
    if (!CheckParts()) return;
    currentIndex = GetIndexFromLevel(level);
    BuildAnimatorsIfNeed();
    if (level <= firstPartCount) {
        _SetCurrentPhaseFromLevelBeforeUntil3(level);
        return;
    }
    for (std::size_t j = 0; j < _progressParts.size(); ++j)
        ShowElement(static_cast<int>(j), _progressParts[j].Get(), _progressAnimators[j].Get());
}

void PresentProgress::_SetCurrentPhaseFromLevelBeforeUntil3(int /*level*/) {
    // The first phase: parts 0 … F − 2, then the gift part.
    std::vector<std::size_t> shown;
    for (int j = 0; j < firstPartCount - 1; ++j) shown.push_back(static_cast<std::size_t>(j));
    shown.push_back(_progressParts.size() - 1);

    // Parts outside the first phase, 2 and 3 of five, stay hidden until a later phase is shown;
    // ShowElement switches the others on again.
    for (const auto& part : _progressParts)
        if (part.Get()) part->GetGameObject().SetActive(false);
    engine::Log::Info("currentIndex: {}", currentIndex);
    for (std::size_t j = 0; j < shown.size(); ++j) {
        engine::Log::Info("currentIndex: {}", currentIndex);
        ShowElement(static_cast<int>(j), _progressParts[shown[j]].Get(), _progressAnimators[shown[j]].Get());
    }
}

void PresentProgress::SetCurrentPhaseComplete() {
    if (!CheckParts()) return;
    BuildAnimatorsIfNeed();
    if (currentIndex >= 0 && static_cast<std::size_t>(currentIndex) < _progressParts.size())
        if (engine::Image* part = _progressParts[static_cast<std::size_t>(currentIndex)].Get())
            part->SetColor(_colorComplete);
    for (std::size_t i = 0; i < _progressAnimators.size(); ++i) {
        engine::Animator* animator = _progressAnimators[i].Get();
        if (!animator) continue;
        animator->SetFloat(SPEED, static_cast<int>(i) == currentIndex ? 1.0f : 0.0f);
        animator->CrossFade(0, 0.0f);
    }
}

}  // namespace zorvell
