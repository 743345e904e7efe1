#include "tools/stages/StageWorkers.h"

#include <fmt/format.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <nlohmann/json.hpp>
#include <string>

namespace tools {

namespace {

struct Worker {
    pid_t Pid = -1;
    int Pipe = -1;
    std::size_t Stage = 0;
    std::string Received;
};

// Writes all of `text` to `fd`; false on an error.
bool WriteAll(int fd, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        const ssize_t n = ::write(fd, text.data() + sent, text.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// The verdict a worker sent, or a failed one that says how the worker ended.
StageVerdict Collect(const ShippedStage& stage, const Worker& worker) {
    int status = 0;
    while (::waitpid(worker.Pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!worker.Received.empty()) {
        const nlohmann::json json = nlohmann::json::parse(worker.Received, nullptr, /*allow_exceptions=*/false);
        if (json.is_object()) return StageVerdict::FromJson(json);
    }
    StageVerdict failed;
    failed.Id = stage.Id;
    failed.Name = stage.Name();
    failed.Position = DefaultOrderPosition(stage.Id);
    failed.Problems.push_back(WIFSIGNALED(status)
                                  ? fmt::format("the judging process died of signal {}", WTERMSIG(status))
                                  : fmt::format("the judging process exited with {} and no verdict",
                                                WIFEXITED(status) ? WEXITSTATUS(status) : -1));
    return failed;
}

}  // namespace

std::vector<StageVerdict> JudgeInWorkers(const std::vector<ShippedStage>& stages, const VerifyDef& def, int jobs,
                                         const std::function<void(const StageVerdict&)>& done) {
    std::vector<StageVerdict> verdicts(stages.size());
    if (jobs <= 1 || stages.size() <= 1) {
        for (std::size_t i = 0; i < stages.size(); ++i) {
            verdicts[i] = VerifyStage(stages[i], def);
            done(verdicts[i]);
        }
        return verdicts;
    }

    std::vector<Worker> running;
    std::size_t next = 0;
    auto finish = [&](std::size_t slot) {
        Worker worker = std::move(running[slot]);
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(slot));
        ::close(worker.Pipe);
        verdicts[worker.Stage] = Collect(stages[worker.Stage], worker);
        done(verdicts[worker.Stage]);
    };
    while (next < stages.size() || !running.empty()) {
        while (next < stages.size() && static_cast<int>(running.size()) < jobs) {
            int fds[2];
            if (::pipe(fds) != 0) {
                StageVerdict failed = VerifyStage(stages[next], def);  // no pipe: judge it here
                verdicts[next] = failed;
                done(failed);
                ++next;
                continue;
            }
            const pid_t pid = ::fork();
            if (pid == 0) {
                ::close(fds[0]);
                const StageVerdict verdict = VerifyStage(stages[next], def);
                const bool sent = WriteAll(fds[1], verdict.ToJson().dump() + "\n");
                ::close(fds[1]);
                ::_exit(sent ? 0 : 1);
            }
            ::close(fds[1]);
            if (pid < 0) {
                ::close(fds[0]);
                verdicts[next] = VerifyStage(stages[next], def);  // cannot fork: judge it here
                done(verdicts[next]);
                ++next;
                continue;
            }
            running.push_back({pid, fds[0], next, {}});
            ++next;
        }
        std::vector<pollfd> polls;
        for (const Worker& worker : running) polls.push_back({worker.Pipe, POLLIN, 0});
        if (::poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) break;
        for (std::size_t i = polls.size(); i-- > 0;) {
            if (!(polls[i].revents & (POLLIN | POLLHUP | POLLERR))) continue;
            char buffer[4096];
            const ssize_t n = ::read(running[i].Pipe, buffer, sizeof buffer);
            if (n > 0)
                running[i].Received.append(buffer, static_cast<std::size_t>(n));
            else if (n == 0 || errno != EINTR)
                finish(i);
        }
    }
    return verdicts;
}

}  // namespace tools
