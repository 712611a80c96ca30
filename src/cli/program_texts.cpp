// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/program_texts.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

namespace {
constexpr int kUsageErrorStatus = 2;
}  // namespace

std::string versionText(std::string_view program) {
    // CANTOVA_VERSION has to be a string literal, since it is joined to its neighbours at compile
    // time.
    return std::string(program) +
           " (Cantova) " CANTOVA_VERSION
           "\n"
           "Copyright The Cantova developers.\n"
           "License GPL-3.0-or-later: GNU GPL version 3 or later <https://gnu.org/licenses/gpl.html>.\n"
           "This is free software: you are free to change and redistribute it.\n"
           "There is NO WARRANTY, to the extent permitted by law.\n";
}

int reportUsageError(std::string_view program, std::string_view message) {
    const std::string name(program);
    if (!message.empty()) {
        // A string_view need not end in a zero byte, so the length goes along with the pointer.
        std::fprintf(stderr, "%s: %.*s\n", name.c_str(), static_cast<int>(message.size()), message.data());
    }
    std::fprintf(stderr, "Try '%s --help' for more information.\n", name.c_str());
    std::fflush(stderr);
    return kUsageErrorStatus;
}

int printProgramText(std::string_view program, std::string_view text) {
    // Cleared so that a value left by an earlier call is not reported as the reason.
    errno = 0;
    const bool written = std::fwrite(text.data(), 1, text.size(), stdout) == text.size();
    // fwrite may only fill the buffer, so a full device can show first at the flush. The flush
    // stands first in the test and is therefore tried even after a short write.
    if (std::fflush(stdout) == 0 && written) {
        return 0;
    }
    // EIO stands in when the failed call left no reason in errno.
    const int error = errno != 0 ? errno : EIO;
    std::clearerr(stdout);
    std::fprintf(stderr, "%.*s: standard output: %s\n", static_cast<int>(program.size()), program.data(),
                 std::strerror(error));
    std::fflush(stderr);
    return 1;
}
