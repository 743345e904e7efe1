/*
 * Serves configuration values from two layers, the activated map first and the registered defaults
 * behind it. A fetch passes through three stages: a worker fills a shared result, the main thread
 * turns it into `_fetched`, and Activate moves that into `_active` and saves it. Until Activate is
 * called, lookups don't see fetched values. Callbacks are queued or held with the fetch and run
 * from Deliver, which the frame loop reaches through PollServices and the end of a run through
 * Finish. Shutdown ends all of this, and the methods that start or deliver work check its flag.
 */
#include "platform/services/RemoteConfigStandIn.h"

#include <fmt/format.h>

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "engine/log/Log.h"
#include "engine/store/Prefs.h"
#include "platform/os/StopSignals.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/BrowserFetch.h"
#endif

namespace platform {

namespace {

constexpr const char* SECTION = "remoteConfig";

// A non-negative finite number under `key`, else `fallback` (a bad value is logged).
double ReadSeconds(const nlohmann::json& section, const char* key, double fallback) {
    // The type is tested before the value is read, because get<double>() throws on a JSON text.
    // Zero passes: -1 gives the fallback and a log line, 0 is returned as it is.
    const auto it = section.find(key);
    if (it == section.end()) return fallback;
    if (!it->is_number() || !std::isfinite(it->get<double>()) || it->get<double>() < 0.0) {
        engine::Log::Error("settings: {}.{} must be a number of seconds, 0 or more; using {}", SECTION, key,
                           fallback);
        return fallback;
    }
    return it->get<double>();
}

// How log lines name a URL: scheme, host and path, without a query that may carry a token.
std::string Describe(const HttpUrl& url) {
    // With no '?' in the path, find returns npos and substr keeps the whole path;
    // "/config.json?k=1" becomes "/config.json".
    return url.Scheme + "://" + url.HostPort + url.Path.substr(0, url.Path.find('?'));
}

std::string NumberText(double number) {
    // Whole numbers are printed without a fraction or exponent, so 3.0 reads "3" and 2.5 reads
    // "2.5". The 1e15 bound keeps the cast well inside the range of long long, where a larger
    // double could overflow it.
    if (std::isfinite(number) && std::trunc(number) == number && std::fabs(number) < 1e15)
        return fmt::format("{}", static_cast<long long>(number));
    return fmt::format("{}", number);
}

}  // namespace

RemoteConfigStandIn::RemoteConfigStandIn(const StandInContext& context)
    : _engine(context.Engine),
      _workers(context.Workers),
      _clock(context.WallClock()),
      _headless(context.Headless) {
    // Static, so that the reference below can bind to a lasting object when the context has no
    // settings.
    static const nlohmann::json EMPTY = nlohmann::json::object();
    const nlohmann::json& section = context.Settings ? context.Settings->Section(SECTION) : EMPTY;
    if (const auto it = section.find("url"); it != section.end()) {
        if (it->is_string())
            _url = it->get<std::string>();
        else
            engine::Log::Error("settings: {}.url must be a text; nothing is fetched", SECTION);
    }
    _timeoutSeconds = ReadSeconds(section, "timeoutSeconds", DEFAULT_TIMEOUT_SECONDS);
    // ReadSeconds lets 0 through, but a zero timeout would leave a fetch no time to finish, so it
    // becomes the default of 5 seconds.
    if (_timeoutSeconds <= 0.0) _timeoutSeconds = DEFAULT_TIMEOUT_SECONDS;
    _minimumFetchIntervalSeconds = ReadSeconds(section, "minimumFetchIntervalSeconds", 0.0);
    _headlessResultSeconds = ReadSeconds(section, "headlessResultSeconds", DEFAULT_HEADLESS_RESULT_SECONDS);
    if (const auto it = section.find("dependencyStatus"); it != section.end()) {
        // The order matters: get_ref throws on a value that isn't a text, so the type test has to
        // short-circuit it.
        if (!it->is_string() ||
            !engine::ParseDependencyStatus(it->get_ref<const std::string&>(), _dependencyStatus))
            engine::Log::Error(
                "settings: {}.dependencyStatus is not a dependency status name; using Available", SECTION);
    }
    if (const auto it = section.find("dependencyCheckFailures"); it != section.end()) {
        if (it->is_number_integer() && it->get<std::int64_t>() >= 0 && it->get<std::int64_t>() < 1000)
            _dependencyCheckFailures = static_cast<int>(it->get<std::int64_t>());
        else
            engine::Log::Error(
                "settings: {}.dependencyCheckFailures must be a whole number below 1000; using 0", SECTION);
    }

    // Values activated in an earlier run are loaded here, so lookups can answer from them before
    // this run has fetched anything.
    engine::Prefs& prefs = engine::Prefs::Current();
    if (prefs.HasKey(ACTIVE_VALUES_KEY)) {
        const std::string text = prefs.GetString(ACTIVE_VALUES_KEY);
        // With exceptions turned off, broken text parses to a discarded value, which fails
        // is_object() like any other wrong type and takes the branch that keeps a copy.
        nlohmann::json stored = nlohmann::json::parse(text, nullptr, false);
        if (stored.is_object()) {
            _active = std::move(stored);
        } else {
            // Kept aside, never lost: the next activation replaces the entry.
            const std::string aside = std::string(ACTIVE_VALUES_KEY) + ".corrupt";
            prefs.SetString(aside, text);
            engine::Log::Error(
                "remote configuration: the saved values under '{}' are not a JSON object; "
                "copied to '{}', running on the defaults",
                ACTIVE_VALUES_KEY, aside);
        }
    }
    // Joined last, so the frame loop can't poll a service that is only partly set up.
    if (_engine) _engine->AddSystem(*this);
}

RemoteConfigStandIn::~RemoteConfigStandIn() {
    Shutdown();
}

// The flag is set first, which makes a second call, such as the one from the destructor, return at
// once. The worker is cancelled but not waited for; it shares ownership of its result, so it may
// finish after this object is gone. Queued callbacks are dropped without being run.
void RemoteConfigStandIn::Shutdown() {
    if (_shutDown) return;
    _shutDown = true;
    if (_engine) _engine->RemoveSystem(*this);
    if (_inFlight) _inFlight->Job.Cancel();
    _inFlight.reset();
    _ready.clear();
}

float RemoteConfigStandIn::GameTime() const {
    // Without an engine the time stays at 0, so a headless fetch with a positive delay comes due
    // only through Finish, which skips the delay.
    return _engine ? _engine->Time().time : 0.0f;
}

// A false return means `done` will not be called. On true it runs at a later delivery, not inside
// this call, with the status held at the time of the call. With `_dependencyCheckFailures` at 2,
// the first two calls fail and the third succeeds.
bool RemoteConfigStandIn::CheckDependencies(std::function<void(engine::DependencyStatus)> done,
                                            std::string& error) {
    if (_shutDown) {
        error = "the remote configuration has shut down";
        return false;
    }
    if (_dependencyCheckFailures > 0) {
        --_dependencyCheckFailures;
        error = "the dependency check could not start (forced by the settings)";
        return false;
    }
    _ready.push_back([done = std::move(done), status = _dependencyStatus] { done(status); });
    return true;
}

void RemoteConfigStandIn::SetDefaults(
    const std::vector<std::pair<std::string, engine::RemoteConfigDefault>>& defaults) {
    // The map is rebuilt and swapped in whole: defaults from an earlier call don't survive, and a
    // key listed twice keeps its last value.
    nlohmann::json map = nlohmann::json::object();
    for (const auto& [key, value] : defaults)
        std::visit([&, &key = key](const auto& v) { map[key] = v; }, value);
    _defaults = std::move(map);
}

// The expiration argument is ignored; the interval from the settings decides about throttling.
// Each refusal is queued, so the caller's callback doesn't run before Fetch returns. After
// Shutdown the callback is dropped. A request made during another fetch leaves `_info` alone,
// since that still describes the running one.
void RemoteConfigStandIn::Fetch(double /*cacheExpirationSeconds*/,
                                std::function<void(engine::FetchOutcome)> done) {
    if (_shutDown) return;
    if (_inFlight) {
        // The one in flight brings the values; this request is refused while it runs.
        _ready.push_back([done = std::move(done)] { done(engine::FetchOutcome::Failed); });
        return;
    }
    // Moves `done` into the queue, so it may be called once per Fetch and each use must be
    // followed by a return. `_info` changes only when the entry is delivered, together with the
    // callback that may read it.
    auto fail = [this, &done](engine::FetchFailureReason reason,
                              std::chrono::system_clock::time_point until) {
        engine::FetchInfo info{engine::LastFetchStatus::Failure, reason, until};
        _ready.push_back([this, info, done = std::move(done)] {
            _info = info;
            done(engine::FetchOutcome::Failed);
        });
    };
    if (_url.empty()) {
        engine::Log::Info("remote configuration: no url in the settings; nothing fetched");
        fail(engine::FetchFailureReason::Error, {});
        return;
    }
    HttpUrl url;
    std::string error;
    if (!ParseHttpUrl(_url, url, error)) {
        engine::Log::Error("remote configuration: settings {}.url: {}; nothing fetched", SECTION, error);
        fail(engine::FetchFailureReason::Error, {});
        return;
    }
    engine::Prefs& prefs = engine::Prefs::Current();
    // With an interval of 60 and a last success at second 1000, a fetch at 1059 is throttled until
    // 1060, and one at 1060 goes ahead.
    if (_minimumFetchIntervalSeconds > 0.0 && prefs.HasKey(LAST_FETCH_KEY)) {
        const double last = std::strtod(prefs.GetString(LAST_FETCH_KEY).c_str(), nullptr);
        const auto until = engine::FromUnixSeconds(last + _minimumFetchIntervalSeconds);
        if (_clock.NowUtc() < until) {
            fail(engine::FetchFailureReason::Throttled, until);
            return;
        }
    }
    if (!_workers) {
        engine::Log::Error("remote configuration: no worker threads; nothing fetched");
        fail(engine::FetchFailureReason::Error, {});
        return;
    }

    // Owned jointly by the worker and `_inFlight`, so a worker that outlives its fetch still
    // writes to valid memory. The worker's lambda copies the URL and timeout and touches no
    // member, which is why no lock is needed.
    auto result = std::make_shared<HttpGetResult>();
    const double timeout = _timeoutSeconds;
    engine::Log::Info("remote configuration: fetching {}", Describe(url));
#ifdef __EMSCRIPTEN__
    // The browser's fetch, completing on the main loop (the browser build has no threads).
    engine::WorkerJob job = BrowserGet(_url, timeout, MAX_BODY_BYTES, result);
#else
    engine::WorkerJob job =
        _workers->Run("remote-config fetch", [result, url, timeout](std::stop_token stop) {
            *result = HttpGet(url, timeout, MAX_BODY_BYTES, stop);
        });
#endif
    _inFlight = std::make_unique<InFlight>(InFlight{result, job, GameTime(), std::move(done)});
    _info = {engine::LastFetchStatus::Pending, engine::FetchFailureReason::Invalid, {}};
}

void RemoteConfigStandIn::PollServices() {
    Deliver(false);
}

void RemoteConfigStandIn::Deliver(bool force) {
    // Completions may start new work (a fetch after a dependency check): take the queue first.
    std::deque<std::function<void()>> ready;
    // Entries added by these callbacks land in the emptied `_ready` and wait for the next
    // delivery, so a callback that queues another can't keep this loop running. A fetch started by
    // one is looked at below in the same call.
    ready.swap(_ready);
    for (auto& completion : ready) {
        // A callback may call Shutdown, which clears `_ready` but can't reach this local queue;
        // the check drops the rest.
        if (_shutDown) return;
        completion();
    }
    if (!_inFlight || _shutDown) return;
    bool abandoned = false;
    if (_headless && !force) {
        // A fetch started at 10.0 with a delay of 0.5 is due at 10.5. The 0.0001 margin keeps
        // float rounding in summed frame times from pushing the result one frame later.
        if (GameTime() + 1e-4f < _inFlight->StartGameTime + static_cast<float>(_headlessResultSeconds))
            return;
        // The result is due now, whatever the network's speed: wait for it here, at most the timeout.
        if (!_inFlight->Job.WaitFor(_timeoutSeconds, StopRequested)) {
            // A stop request ends the wait early and leaves the fetch in flight, with no outcome
            // reported.
            if (StopRequested()) return;
            // A worker that stops within the grace period has finished writing, so its result can
            // be read. Otherwise the fetch is abandoned and its result must not be touched.
            _inFlight->Job.Cancel();
            abandoned = !_inFlight->Job.WaitFor(CANCEL_WAIT_SECONDS);
        }
    } else if (!_inFlight->Job.Done()) {
        return;
    }
    CompleteInFlight(abandoned);
}

void RemoteConfigStandIn::CompleteInFlight(bool abandoned) {
    // Emptying `_inFlight` before the callback runs lets that callback start a new fetch instead
    // of being refused. The local owner also keeps the result alive while `got` refers to it.
    std::unique_ptr<InFlight> done = std::move(_inFlight);
    // An abandoned worker may still write its result: it is not read.
    const HttpGetResult nothing;
    const HttpGetResult& got = abandoned ? nothing : *done->Result;
    std::string error = abandoned ? fmt::format("no answer within {} s", _timeoutSeconds) : got.Error;
    // The order of the tests keeps ReadAnswer from parsing the body of a failed request, and
    // `_fetched` from changing then.
    const bool ok = !abandoned && got.Ok && ReadAnswer(got.Body, error);
    if (ok) {
        _info = {engine::LastFetchStatus::Success, engine::FetchFailureReason::Invalid, {}};
        // Written on success only, so a failed fetch doesn't start the throttling interval and can
        // be retried at once.
        engine::Prefs::Current().SetString(LAST_FETCH_KEY,
                                           fmt::format("{:.3f}", engine::ToUnixSeconds(_clock.NowUtc())));
    } else {
        engine::Log::Warning("remote configuration: fetch failed: {}", error);
        _info = {engine::LastFetchStatus::Failure, engine::FetchFailureReason::Error, {}};
    }
    // Called last, so the callback already sees the new `_info` and can activate the fetched
    // values.
    done->Done(ok ? engine::FetchOutcome::Completed : engine::FetchOutcome::Failed);
}

bool RemoteConfigStandIn::ReadAnswer(const std::string& body, std::string& error) {
    nlohmann::json answer = nlohmann::json::parse(body, nullptr, false);
    if (answer.is_discarded()) {
        error = "the answer is not JSON";
        return false;
    }
    if (!answer.is_object()) {
        error = "the answer is not a JSON object";
        return false;
    }
    // Values are gathered in a separate map, so a rejected answer leaves an earlier `_fetched`
    // intact. From {"a": 3, "b": "8,3,7", "c": true}, a and b are kept and c is dropped. An empty
    // object is still a success and can be activated.
    nlohmann::json values = nlohmann::json::object();
    for (auto& [key, value] : answer.items()) {
        if (value.is_number() || value.is_string()) {
            values[key] = std::move(value);
        } else {
            engine::Log::Warning(
                "remote configuration: served key '{}' is neither a number nor a text; ignored",
                key.substr(0, 64));
        }
    }
    _fetched = std::move(values);
    return true;
}

// A stop request returns before anything is delivered. Otherwise delivery is forced, so headless
// runs don't wait for the game time at which the result would be due. The limit of three rounds
// keeps callbacks that always start more work from holding up the end of the run.
void RemoteConfigStandIn::Finish(const std::function<bool()>& stop) {
    if (_shutDown) return;
    if (_inFlight) _inFlight->Job.WaitFor(_timeoutSeconds, stop);
    if (stop && stop()) return;
    // A completion may start more work (a fetch after a dependency check): a few rounds.
    for (int round = 0; round < 3 && (!_ready.empty() || _inFlight); ++round) {
        if (_inFlight && !_inFlight->Job.Done()) {
            _inFlight->Job.Cancel();  // past its timeout: the run ends without it
            break;
        }
        Deliver(true);
    }
}

// Replaces the active map rather than merging into it: a key that was active but is missing from
// the new values falls back to its default. Null in `_fetched` marks it as used up, so a second
// call returns false until another fetch succeeds.
bool RemoteConfigStandIn::Activate() {
    if (_fetched.is_null()) return false;
    _active = std::move(_fetched);
    _fetched = nullptr;
    engine::Prefs::Current().SetString(ACTIVE_VALUES_KEY, _active.dump());
    return true;
}

// The pointer leads into one of the two maps, so it must not be kept across Activate or
// SetDefaults.
const nlohmann::json* RemoteConfigStandIn::Lookup(std::string_view key) const {
    const std::string name(key);
    if (const auto it = _active.find(name); it != _active.end()) return &*it;
    if (const auto it = _defaults.find(name); it != _defaults.end()) return &*it;
    return nullptr;
}

bool RemoteConfigStandIn::GetDouble(std::string_view key, double& value, std::string& error) const {
    const nlohmann::json* found = Lookup(key);
    if (!found) {
        error = "no value under '" + std::string(key) + "'";
        return false;
    }
    if (found->is_number()) {
        value = found->get<double>();
        return true;
    }
    const std::string& text = found->get_ref<const std::string&>();
    const char* begin = text.c_str();
    char* end = nullptr;
    const double number = std::strtod(begin, &end);
    while (end && *end && std::isspace(static_cast<unsigned char>(*end))) ++end;
    // The number must fill the text apart from spaces around it: "12.5 " gives 12.5, while "12abc"
    // is refused. `value` is written only on success.
    if (end == begin || (end && *end)) {
        error = "'" + text.substr(0, 64) + "' is not a number";
        return false;
    }
    value = number;
    return true;
}

bool RemoteConfigStandIn::GetString(std::string_view key, std::string& value, std::string& error) const {
    const nlohmann::json* found = Lookup(key);
    if (!found) {
        error = "no value under '" + std::string(key) + "'";
        return false;
    }
    value = found->is_string() ? found->get<std::string>() : NumberText(found->get<double>());
    return true;
}

void RegisterRemoteConfigStandIn(engine::Services& services, const StandInContext& context) {
    // One object is registered under both types, so code using the interface and code needing
    // Finish or Shutdown share the same state.
    auto standIn = std::make_shared<RemoteConfigStandIn>(context);
    services.Register<engine::IRemoteConfig>(standIn);
    services.Register<RemoteConfigStandIn>(standIn);
}

}  // namespace platform
