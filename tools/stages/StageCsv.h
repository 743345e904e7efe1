#pragma once
// The figures of judged stages as CSV, one row per stage in the order given,
// under a header row; empty cells for figures that were not measured.
//
//   std::ofstream file(path);
//   tools::WriteStageCsv(file, verdicts);

#include <ostream>
#include <vector>

#include "tools/stages/StageVerifier.h"

namespace tools {

/// Column names of the header row, in order.
inline constexpr const char* STAGE_CSV_HEADER =
    "stage,id,position,passed,goal_s,cuts,reading_s,jitter_clears,jitter_runs,clear_rate,timing_margin_s,"
    "timing_window_s,position_margin_px,position_window_px,first_cut_until_s,random_clears,random_runs,"
    "runs,cpu_s,problems";

void WriteStageCsv(std::ostream& out, const std::vector<StageVerdict>& verdicts);

}  // namespace tools
