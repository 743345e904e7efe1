/*
 * Runs an HTTP GET through Emscripten's fetch and reports it through a job the caller can poll.
 * BrowserGet passes a heap-allocated Request to the fetch as user data; End fills the result,
 * finishes the job and frees both. A cancel may finish the job earlier, and the Ended flag lets
 * only the first of the two write the result.
 */
#include "platform/web/BrowserFetch.h"

#include <emscripten/fetch.h>
#include <fmt/format.h>

#include <cstring>

namespace platform {

namespace {

// Freed by End, or by BrowserGet when no fetch could be started.
struct Request {
    engine::WorkerJob Job;
    std::shared_ptr<HttpGetResult> Result;
    std::size_t MaxBodyBytes = 0;
    /// Set once the answer was taken or the job cancelled; what comes later is dropped.
    bool Ended = false;
    std::unique_ptr<std::stop_callback<std::function<void()>>> OnStop;
};

void End(emscripten_fetch_t* fetch, bool ok) {
    auto* request = static_cast<Request*>(fetch->userData);
    if (!request->Ended) {
        HttpGetResult& got = *request->Result;
        got.Status = fetch->status;
        if (request->Job.StopToken().stop_requested()) {
            got.Error = "cancelled";
        } else if (!ok && fetch->status == 0) {
            got.Error = fetch->statusText[0] ? fetch->statusText : "no answer (network error or timeout)";
        } else if (fetch->status != 200) {
            // Any status but 200 is an error, even another success code: 204 gives "HTTP 204".
            got.Error = fmt::format("HTTP {}", fetch->status);
        } else if (fetch->numBytes > request->MaxBodyBytes) {
            // A body of exactly MaxBodyBytes is still accepted.
            got.Error = fmt::format("body over {} bytes", request->MaxBodyBytes);
        } else {
            got.Body.assign(fetch->data, static_cast<std::size_t>(fetch->numBytes));
            got.Ok = true;
        }
        request->Ended = true;
        request->Job.Finish();
    }
    // The stop callback holds a raw pointer to the request, so it must go first.
    request->OnStop.reset();
    delete request;
    emscripten_fetch_close(fetch);
}

void Succeeded(emscripten_fetch_t* fetch) {
    End(fetch, true);
}
void Failed(emscripten_fetch_t* fetch) {
    End(fetch, false);
}

}  // namespace

engine::WorkerJob BrowserGet(const std::string& url, double timeoutSeconds, std::size_t maxBodyBytes,
                             std::shared_ptr<HttpGetResult> result) {
    auto* request =
        new Request{engine::WorkerJob::Outside(), std::move(result), maxBodyBytes, false, nullptr};
    // The caller's copy is taken now, because the request may be deleted before the return.
    engine::WorkerJob job = request->Job;
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    attr.timeoutMSecs = static_cast<unsigned long>(timeoutSeconds * 1000.0);
    attr.onsuccess = Succeeded;
    attr.onerror = Failed;
    attr.userData = request;
    emscripten_fetch_t* fetch = emscripten_fetch(&attr, url.c_str());
    if (!fetch) {
        request->Result->Error = "the browser refused the request";
        request->Job.Finish();
        delete request;
        return job;
    }
    // A cancel ends the job at once; the browser's answer, when it comes, is dropped.
    request->OnStop = std::make_unique<std::stop_callback<std::function<void()>>>(
        job.StopToken(), std::function<void()>([request] {
            // The request is not freed here: the running fetch still points to it, and End deletes
            // it later.
            if (request->Ended) return;
            request->Ended = true;
            request->Result->Error = "cancelled";
            request->Job.Finish();
        }));
    return job;
}

}  // namespace platform
