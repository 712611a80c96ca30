// SPDX-License-Identifier: GPL-3.0-or-later
// ctv2mid: converts .CTV scores into Standard MIDI Files.

#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "convert/command_line.h"
#include "platform/platform_failure.h"

int main(int argc, char** argv) {
    try {
        // The vector is built inside the try, so running out of memory there also ends in a
        // message and status 1; argv + 1 leaves out the program name.
        return runConverterCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const ProgramExit& exit) {
        // Prints nothing here and passes on the status the exception carries.
        return exit.status();
    } catch (const PlatformFailure& failure) {
        return reportFatalFailure("ctv2mid", failure);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ctv2mid: %s\n", error.what());
        return 1;
    }
}
