#pragma once
// RatingDialogShower: asks the in-app review service (engine::IReview) for
// its rating dialog, once per install. Not a SingletonComponent: it keeps its
// own static `Singleton`, set at creation; a second instance created while
// the first is live destroys its own object.
//
//   if (RatingDialogShower* shower = RatingDialogShower::Singleton.Get()) shower->Show();
//
// Show() starts the review sequence and stores 1 under "ALREADY_RATED" at
// once, whatever the flow then does, so a failed or dismissed dialog is never
// asked for again. The sequence: request the flow; on an error log it and
// end; otherwise launch it and wait until the player leaves it. With no
// review service the request counts as failed (logged the same way).

#include "engine/core/Component.h"
#include "engine/core/Sequence.h"

namespace zorvell {

class RatingDialogShower final : public engine::Component {
    ENGINE_COMPONENT(RatingDialogShower)
public:
    /// Key of the stored rated mark.
    static constexpr const char* ALREADY_RATED_KEY = "ALREADY_RATED";

    RatingDialogShower() = default;

    /// The live instance (absent when none, or once it is destroyed).
    static inline engine::Ref<RatingDialogShower> Singleton;

    /// True when the integer under ALREADY_RATED_KEY is 1 (absent reads as −1).
    static bool IsAlreadyRated();

    /// Starts the review flow unless IsAlreadyRated; stores the mark at once.
    void Show();

protected:
    void Awake() override;

private:
    engine::Sequence ShowReviewCoroutine();
};

}  // namespace zorvell
