// ctv2mid: converts a .CTV score into a Standard MIDI File.

#include <cstdio>
#include <exception>
#include <new>

#include "convert/main_flow.h"
#include "platform/command_tail.h"
#include "platform/platform_failure.h"

int main(int argc, char** argv) {
    setCommandTailFromMain(argc, argv);
    try {
        runConverter();
        return 0;
    } catch (const ProgramExit& exit) {
        return exit.status();
    } catch (const PlatformFailure& failure) {
        return reportFatalFailure("ctv2mid", failure);
    } catch (const std::exception& error) {
        std::fprintf(stderr, "ctv2mid: %s\n", error.what());
        return 1;
    }
}
