// cantova: the melody editor in a window of the desktop.

#include <memory>

#include "core/score_model.h"
#include "core/startup.h"
#include "platform/mouse_driver.h"
#include "platform/platform_failure.h"
#include "platform/real_mode_memory.h"
#include "platform/sdl_host.h"

int main() {
    std::unique_ptr<SdlHost> host;
    try {
        host = std::make_unique<SdlHost>();
        host->setUnsavedChangesQuery([] { return editor.modified; });
        installHost(host.get());
        // The PC as it boots: a mouse driver loaded, since a desktop has a
        // pointer.
        resetMemory(true);
        setMouseInstalled(true);
        resetMouseDriver();
        runCantova();
    } catch (const ProgramExit& exit) {
        return exit.status();
    } catch (const PlatformFailure& failure) {
        return reportFatalFailure("cantova", failure);
    }
    return 0;
}
