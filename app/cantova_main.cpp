// cantova: the melody editor in a window of the desktop.

#include <memory>

#include "cantova_arguments.h"
#include "core/score_model.h"
#include "core/startup.h"
#include "platform/platform_failure.h"
#include "platform/power_on.h"
#include "platform/sdl_host.h"

int main(int argc, char** argv) {
    CantovaArguments arguments;
    if (const auto status = readCantovaArguments({argv + 1, argv + argc}, arguments)) {
        return *status;
    }
    std::unique_ptr<SdlHost> host;
    try {
        host = std::make_unique<SdlHost>();
        host->setUnsavedChangesQuery([] { return editor.modified; });
        // A mouse driver is loaded, since a desktop has a pointer, unless
        // the user asked to do without it.
        powerOn(*host, arguments.mouse);
        if (arguments.start) {
            runCantova(*arguments.start);
        } else {
            runCantova();
        }
    } catch (const ProgramExit& exit) {
        return exit.status();
    } catch (const PlatformFailure& failure) {
        return reportFatalFailure("cantova", failure);
    }
    return 0;
}
