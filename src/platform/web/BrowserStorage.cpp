/*
 * Calls the page's JavaScript sync function, either directly or as the commit observer of a Prefs.
 */
#include "platform/web/BrowserStorage.h"

#include <emscripten.h>

#include "engine/store/Prefs.h"

namespace platform {

void SyncBrowserStorage() {
    EM_ASM({ Module.zorvellSyncStorage(); });
}

void KeepSaved(engine::Prefs& prefs) {
    prefs.SetCommitObserver(SyncBrowserStorage);
}

}  // namespace platform
