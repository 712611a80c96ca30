#include "cli/program_texts.h"

#include <cstdio>

namespace {
constexpr int kUsageErrorStatus = 2;
}  // namespace

std::string versionText(std::string_view program) {
    return std::string(program) + " (Cantova) " CANTOVA_VERSION "\n";
}

int reportUsageError(std::string_view program, std::string_view message) {
    const std::string name(program);
    std::fprintf(stderr, "%s: %.*s\nTry '%s --help' for more information.\n", name.c_str(),
                 static_cast<int>(message.size()), message.data(), name.c_str());
    std::fflush(stderr);
    return kUsageErrorStatus;
}

void printText(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}
