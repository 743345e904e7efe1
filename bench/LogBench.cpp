// Cost of one information line of the log, as the player's contact line is
// written on every ordinary contact: the file only (console set to warnings,
// as tools run), and the file plus a console on /dev/null.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/log/Log.h"

namespace {

struct TempLogDir {
    TempLogDir() {
        std::string pattern = "/tmp/zorvell-bench-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) std::abort();
        Dir = pattern;
        engine::Log::Open(Dir);
    }
    ~TempLogDir() {
        engine::Log::Close();
        std::error_code ignored;
        std::filesystem::remove_all(Dir, ignored);
    }
    std::filesystem::path Dir;
};

void BM_InfoLineToFile(benchmark::State& state) {
    TempLogDir dir;
    engine::Log::SetConsoleLevel(engine::LogLevel::Warning);
    for (auto _ : state) engine::Log::Info("layer: Default");
    engine::Log::SetConsoleLevel(engine::LogLevel::Info);
}
BENCHMARK(BM_InfoLineToFile);

void BM_InfoLineToFileAndConsole(benchmark::State& state) {
    TempLogDir dir;
    const int saved = ::dup(STDERR_FILENO);
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, STDERR_FILENO);
    for (auto _ : state) engine::Log::Info("layer: Default");
    ::dup2(saved, STDERR_FILENO);
    ::close(null);
    ::close(saved);
}
BENCHMARK(BM_InfoLineToFileAndConsole);

}  // namespace

BENCHMARK_MAIN();
