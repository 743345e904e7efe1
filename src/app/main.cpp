// zorvell: the game in a window, or headless for tests, stage checks and
// benchmarks. Everything but this entry point lives in the `app` library.

#include <iostream>

#include "app/AppMain.h"

int main(int argc, char** argv) {
    return app::AppMain(argc, argv, ZORVELL_SOURCE_DIR "/assets", std::cout, std::cerr);
}
