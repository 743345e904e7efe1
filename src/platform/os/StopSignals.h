#pragma once
// Process signals the game answers: a closed console (SIGPIPE) must not kill
// it mid-run, and Ctrl+C or SIGTERM end the run the normal way, so the report
// is written and the save closed cleanly.
//
//   platform::InstallStopSignals();          // once, before SDL starts
//   while (!done && !platform::StopRequested()) { ... }

namespace platform {

/// Ignores SIGPIPE and turns SIGINT and SIGTERM into a stop request.
void InstallStopSignals();
/// True once SIGINT or SIGTERM has arrived.
bool StopRequested();

}  // namespace platform
