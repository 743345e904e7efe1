#pragma once
// Judges stages in parallel worker processes: the engine keeps one current
// engine, one physics system and one log per process (plain globals), so
// threads cannot share a process. Each stage is judged in a child forked for
// it, at most `jobs` at a time; the child sends its verdict back as one JSON
// line through a pipe and exits. `done` is called in the parent as each
// verdict arrives, in the order they finish. With one job everything runs in
// this process.
//
//   tools::JudgeInWorkers(stages, def, jobs, [](const tools::StageVerdict& v) { std::cout << v.Line(); });

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "tools/stages/StageVerifier.h"

namespace tools {

/// Runs `work(i)` for every i below `count`, at most `jobs` at a time, each
/// in a forked child (all in this process with one job); `done(i, text)`
/// gets what `work` returned, in the parent, as each finishes. A child that
/// dies or sends nothing gives `failed(i, why)` instead.
void ForkEach(std::size_t count, int jobs, const std::function<std::string(std::size_t)>& work,
              const std::function<void(std::size_t, const std::string&)>& done,
              const std::function<void(std::size_t, const std::string&)>& failed);

/// Judges every stage with VerifyStage; returns the verdicts in the order of `stages`.
std::vector<StageVerdict> JudgeInWorkers(const std::vector<ShippedStage>& stages, const VerifyDef& def,
                                         int jobs, const std::function<void(const StageVerdict&)>& done);

}  // namespace tools
