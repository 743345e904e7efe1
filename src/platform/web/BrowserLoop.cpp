#include "platform/web/BrowserLoop.h"

#include <emscripten.h>

#include <memory>

namespace platform {

namespace {

void Tick(void* arg) {
    auto* frame = static_cast<std::function<bool()>*>(arg);
    if ((*frame)()) return;
    emscripten_cancel_main_loop();
    delete frame;
}

}  // namespace

void RunInBrowser(std::function<bool()> frame) {
    // 0 fps: the browser's animation frames; no simulated infinite loop, so main() returns.
    emscripten_set_main_loop_arg(Tick, new std::function<bool()>(std::move(frame)), 0, 0);
}

void TellPageGameEnded(int code) {
    EM_ASM(
        {
            if (Module.onGameEnded) Module.onGameEnded($0);
        },
        code);
}

}  // namespace platform
