/*
 * Writes a converted file to stdout and flushes it at once, so that a failed write is raised here
 * and not lost at exit. Binary bytes bound for a terminal are refused before any are written.
 */
#include "cli/standard_output.h"

#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <stdexcept>

#include "platform/dos_files.h"
#include "platform/platform_failure.h"

void writeToStandardOutput(std::string_view bytes, bool binary) {
    if (binary && ::isatty(STDOUT_FILENO) == 1) {
        throw std::runtime_error("standard output is a terminal: redirect it, or name a file with -o");
    }
    // Cleared so that the kind of failure is not worked out from an earlier call's errno.
    errno = 0;
    if (std::fwrite(bytes.data(), 1, bytes.size(), stdout) != bytes.size() || std::fflush(stdout) != 0) {
        platformFailure(failureKindForErrno(errno), "standard output");
    }
}
