/*
 * Keeps the stop request in one flag that the signal handler sets and StopRequested polls; nothing
 * here clears it again.
 */
#include "platform/os/StopSignals.h"

#include <csignal>

namespace platform {

namespace {

volatile std::sig_atomic_t g_stop = 0;

extern "C" void OnStopSignal(int) {
    g_stop = 1;
}

}  // namespace

void InstallStopSignals() {
    std::signal(SIGPIPE, SIG_IGN);
    std::signal(SIGINT, OnStopSignal);
    std::signal(SIGTERM, OnStopSignal);
}

bool StopRequested() {
    return g_stop != 0;
}

}  // namespace platform
