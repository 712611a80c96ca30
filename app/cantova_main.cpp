// SPDX-License-Identifier: GPL-3.0-or-later
// cantova: the melody editor in a window of the desktop.

#include <cstdio>
#include <exception>
#include <memory>

#include "cantova_arguments.h"
#include "core/startup.h"
#include "files/emergency_copy.h"
#include "files/recovery_writer.h"
#include "host/sdl/sdl_host.h"
#include "platform/end_requests.h"
#include "platform/platform_failure.h"
#include "platform/power_on.h"
#include "platform/termination_signals.h"

int main(int argc, char** argv) {
    CantovaArguments arguments;
    if (const auto status = readCantovaArguments({argv + 1, argv + argc}, arguments)) {
        return *status;
    }
    // Before any thread starts, so that every thread leaves the signals to
    // the watcher.
    watchTerminationSignals();
    enableRecovery();
    std::unique_ptr<SdlHost> host;
    try {
        host = std::make_unique<SdlHost>();
        // A mouse driver is loaded, since a desktop has a pointer, unless
        // the user asked to do without it.
        powerOn(*host, arguments.mouse);
        if (arguments.start) {
            runCantova(*arguments.start);
        } else {
            runCantova();
        }
    } catch (const ProgramExit& exit) {
        // A signal that found a melody to rescue ends the editor as itself.
        if (const int signal = requestingSignal(); signal != 0 && exit.status() == 128 + signal) {
            host.reset();
            endBySignal(signal);
        }
        return exit.status();
    } catch (const PlatformFailure& failure) {
        // Nobody can be asked any more: a modified melody goes to an
        // emergency copy.
        const int status = reportFatalFailure("cantova", failure);
        rescueModifiedMelody();
        return status;
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "cantova: %s\n", failure.what());
        rescueModifiedMelody();
        return 1;
    }
    return 0;
}
