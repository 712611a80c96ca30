// cantova: the melody editor in a window of the desktop.

#include <memory>

#include "core/score_model.h"
#include "core/startup.h"
#include "platform/platform_failure.h"
#include "platform/power_on.h"
#include "platform/sdl_host.h"

int main() {
    std::unique_ptr<SdlHost> host;
    try {
        host = std::make_unique<SdlHost>();
        host->setUnsavedChangesQuery([] { return editor.modified; });
        // A mouse driver is loaded, since a desktop has a pointer.
        powerOn(*host, true);
        runCantova();
    } catch (const ProgramExit& exit) {
        return exit.status();
    } catch (const PlatformFailure& failure) {
        return reportFatalFailure("cantova", failure);
    }
    return 0;
}
