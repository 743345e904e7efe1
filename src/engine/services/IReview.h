#pragma once
// The in-app review service: a request for the review flow, then its launch.
// Both are asynchronous operations that the caller polls (frame by frame)
// until IsDone(); the game relies on their error codes only.
//
//   auto request = review->RequestReviewFlow();
//   // ... co_await engine::Until{[request] { return request->IsDone(); }};
//   if (request->Error() == engine::ReviewErrorCode::NoError) auto launch =
//   review->LaunchReviewFlow(request->Info());
//
// Main thread only.

#include <memory>
#include <string>

namespace engine {

enum class ReviewErrorCode { NoError, NoReviewAvailable, ServiceUnavailable, ErrorLaunchingFlow };

/// "NoError", "ServiceUnavailable" ...
const char* ReviewErrorCodeName(ReviewErrorCode code);

/// What a successful request hands to the launch.
struct ReviewInfo {
    int Id = 0;
};

/// An operation of the review service in flight.
class ReviewOperation {
public:
    bool IsDone() const { return _done; }
    ReviewErrorCode Error() const { return _error; }
    /// The record of a successful request (empty for a launch).
    const ReviewInfo& Info() const { return _info; }

    /// Ends the operation (called by the service).
    void Complete(ReviewErrorCode error, ReviewInfo info = {}) {
        _done = true;
        _error = error;
        _info = info;
    }

private:
    bool _done = false;
    ReviewErrorCode _error = ReviewErrorCode::NoError;
    ReviewInfo _info;
};

class IReview {
public:
    virtual ~IReview() = default;
    /// Asks whether a review flow can be shown.
    virtual std::shared_ptr<ReviewOperation> RequestReviewFlow() = 0;
    /// Shows the review flow of a successful request; done when the player leaves it.
    virtual std::shared_ptr<ReviewOperation> LaunchReviewFlow(const ReviewInfo& info) = 0;
};

}  // namespace engine
