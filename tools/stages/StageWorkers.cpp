/*
 * Spreads numbered work items over forked child processes and gathers each result as text through
 * a pipe. ForkEach tops up the set of running children, sleeps in poll until one has data or
 * closes its end, and turns end of file into a call to `done` or `failed`. JudgeInWorkers sits on
 * top: the child serializes a verdict to JSON, and the parent parses it and stores it under the
 * stage's index. The callbacks run in the parent, so they may touch its state, while changes
 * `work` makes in a child vanish with that child.
 */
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

// A child still in flight. `Pipe` is the parent's read end, closed once the child is finished, and
// `Received` grows over several reads because a verdict may exceed one buffer.
struct Worker {
    pid_t Pid = -1;
    int Pipe = -1;
    std::size_t Item = 0;
    std::string Received;
};

// Writes all of `text` to `fd`; false on an error.
bool WriteAll(int fd, const std::string& text) {
    std::size_t sent = 0;
    while (sent < text.size()) {
        // A pipe may accept only part of the text, so each write resumes after the bytes already
        // sent.
        const ssize_t n = ::write(fd, text.data() + sent, text.size() - sent);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

// How a finished child ended, in words; empty when it exited normally.
std::string Reap(pid_t pid) {
    int status = 0;
    // A signal can interrupt the wait, and giving up then would leave the child as a zombie.
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (WIFSIGNALED(status)) return fmt::format("the judging process died of signal {}", WTERMSIG(status));
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return fmt::format("the judging process exited with {}",
                           WIFEXITED(status) ? WEXITSTATUS(status) : -1);
    return {};
}

}  // namespace

void ForkEach(std::size_t count, int jobs, const std::function<std::string(std::size_t)>& work,
              const std::function<void(std::size_t, const std::string&)>& done,
              const std::function<void(std::size_t, const std::string&)>& failed) {
    if (jobs <= 1 || count <= 1) {
        for (std::size_t i = 0; i < count; ++i) done(i, work(i));
        return;
    }
    std::vector<Worker> running;
    std::size_t next = 0;
    auto finish = [&](std::size_t slot) {
        // Moved out before the erase, which destroys the slot while the pid and text are still
        // needed.
        Worker worker = std::move(running[slot]);
        running.erase(running.begin() + static_cast<std::ptrdiff_t>(slot));
        ::close(worker.Pipe);
        // The pipe is closed before this wait, so a child blocked on a full pipe cannot keep the
        // parent waiting.
        const std::string ended = Reap(worker.Pid);
        // Text alone is not enough: a child that died halfway through may have sent a truncated
        // verdict.
        if (ended.empty() && !worker.Received.empty())
            done(worker.Item, worker.Received);
        else
            failed(worker.Item, ended.empty() ? std::string("the judging process sent nothing") : ended);
    };
    while (next < count || !running.empty()) {
        while (next < count && static_cast<int>(running.size()) < jobs) {
            int fds[2];
            // The -2 marks a failed pipe, where no descriptors exist to close; -1 is a failed
            // fork, which leaves both ends open.
            const pid_t pid = ::pipe(fds) == 0 ? ::fork() : -2;
            if (pid == 0) {
                ::close(fds[0]);
                // The child must leave through _exit, or it would return into the parent's loop
                // and flush its inherited stdio buffers a second time.
                const bool sent = WriteAll(fds[1], work(next));
                ::close(fds[1]);
                ::_exit(sent ? 0 : 1);
            }
            if (pid < 0) {  // no pipe or no process: do it here
                if (pid == -1) {
                    ::close(fds[0]);
                    ::close(fds[1]);
                }
                done(next, work(next));
                ++next;
                continue;
            }
            ::close(fds[1]);
            // The parent has dropped its write end by now; holding it would keep end of file from
            // ever arriving and would leak it into later children.
            running.push_back({pid, fds[0], next, {}});
            ++next;
        }
        std::vector<pollfd> polls;
        for (const Worker& worker : running) polls.push_back({worker.Pipe, POLLIN, 0});
        if (::poll(polls.data(), polls.size(), -1) < 0 && errno != EINTR) break;
        // Backwards, because `finish` erases slot i and shifts the later ones down; the lower
        // slots still line up with `polls`.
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
}

std::vector<StageVerdict> JudgeInWorkers(const std::vector<ShippedStage>& stages, const VerifyDef& def,
                                         int jobs, const std::function<void(const StageVerdict&)>& done) {
    // Sized up front so that verdicts arriving in any order land at their stage's index.
    std::vector<StageVerdict> verdicts(stages.size());
    ForkEach(
        stages.size(), jobs, [&](std::size_t i) { return VerifyStage(stages[i], def).ToJson().dump(); },
        [&](std::size_t i, const std::string& text) {
            // With exceptions off, bad text yields a discarded value, which fails the is_object
            // test below.
            const nlohmann::json json = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
            if (!json.is_object()) {
                StageVerdict failed;
                failed.Id = stages[i].Id;
                failed.Name = stages[i].Name();
                failed.Position = DefaultOrderPosition(stages[i].Id);
                failed.Problems.push_back("the judging process sent an unreadable verdict");
                verdicts[i] = failed;
            } else {
                verdicts[i] = StageVerdict::FromJson(json);
            }
            done(verdicts[i]);
        },
        [&](std::size_t i, const std::string& why) {
            // A lost child still yields a verdict carrying the reason, so `done` hears about this
            // stage too.
            StageVerdict failed;
            failed.Id = stages[i].Id;
            failed.Name = stages[i].Name();
            failed.Position = DefaultOrderPosition(stages[i].Id);
            failed.Problems.push_back(why);
            verdicts[i] = failed;
            done(failed);
        });
    return verdicts;
}

}  // namespace tools
