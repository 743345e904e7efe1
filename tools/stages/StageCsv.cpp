/*
 * Writes one CSV line per verdict, in the order of the vector, after the header line. Figure and
 * the run counts decide which cells stay empty, and the problems are joined into a single quoted
 * field.
 */
#include "tools/stages/StageCsv.h"

#include <fmt/format.h>

namespace tools {

namespace {

std::string Figure(float value, int decimals) {
    // A negative value marks a figure as missing, while zero is a real one: -1 gives an empty
    // cell, 0 with two decimals gives 0.00.
    return value < 0.0f ? std::string() : fmt::format("{:.{}f}", value, decimals);
}

// A field quoted when it holds a comma, a quote or a line break.
std::string Quoted(const std::string& text) {
    if (text.find_first_of(",\"\n") == std::string::npos) return text;
    std::string out = "\"";
    // A quote inside the field is doubled: a "b" becomes "a ""b""".
    for (char c : text) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

}  // namespace

void WriteStageCsv(std::ostream& out, const std::vector<StageVerdict>& verdicts) {
    out << STAGE_CSV_HEADER << "\n";
    for (const StageVerdict& v : verdicts) {
        std::string problems;
        for (const std::string& problem : v.Problems) problems += (problems.empty() ? "" : "; ") + problem;
        // 19 clears of 20 runs give 0.95; without runs the cell stays empty and nothing is divided
        // by zero.
        const std::string rate =
            v.JitterRuns > 0 ? fmt::format("{:.2f}", static_cast<double>(v.JitterClears) / v.JitterRuns) : "";
        // The arguments must keep the column order of STAGE_CSV_HEADER.
        out << fmt::format("{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{},{:.2f},{}\n", v.Name, v.Id,
                           v.Position, v.Passed ? 1 : 0, Figure(v.GoalTime, 2), v.Cuts,
                           Figure(v.ReadingTime, 2), v.JitterRuns > 0 ? std::to_string(v.JitterClears) : "",
                           v.JitterRuns, rate, Figure(v.TimingMargin, 3), Figure(v.TimingWindow, 3),
                           Figure(v.PositionMargin, 0), Figure(v.PositionWindow, 0),
                           Figure(v.FirstCutUntil, 2), v.RandomRuns > 0 ? std::to_string(v.RandomClears) : "",
                           v.RandomRuns, v.Runs, v.CpuSeconds, Quoted(problems));
    }
}

}  // namespace tools
