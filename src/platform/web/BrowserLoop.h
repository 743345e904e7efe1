#pragma once
// The browser owns the main loop: a web page cannot block in a loop of its
// own, so the game hands its per-frame step to the browser, which calls it
// once per animation frame. The step and what it reaches must live on the
// heap: main() returns while the loop goes on.
//
//   platform::RunInBrowser([session = std::move(session)] { return session->Step(); });

#include <functional>

namespace platform {

/// Calls `frame` on every animation frame until it returns false; returns at once.
void RunInBrowser(std::function<bool()> frame);

/// Calls the page's `Module.onGameEnded(code)`, for a page or a test that waits for the run's end.
void TellPageGameEnded(int code);

}  // namespace platform
