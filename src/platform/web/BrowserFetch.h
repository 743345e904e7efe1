#pragma once
// An HTTP GET through the browser's fetch (the browser build's stand-in for
// HttpGet on a worker thread). It completes on the main loop: the returned
// job reads as done once `result` holds the answer, so the caller polls it
// each frame as it would a worker's. Same rules as HttpGet: only a 200
// answer whose body fits `maxBodyBytes` is Ok; `timeoutSeconds` bounds the
// whole request. Cancelling the job ends it at once; a later answer is dropped.

#include <cstddef>
#include <memory>
#include <string>

#include "engine/core/Workers.h"
#include "platform/services/HttpGet.h"

namespace platform {

/// Starts the GET of `url` (already checked with ParseHttpUrl).
engine::WorkerJob BrowserGet(const std::string& url, double timeoutSeconds, std::size_t maxBodyBytes,
                             std::shared_ptr<HttpGetResult> result);

}  // namespace platform
