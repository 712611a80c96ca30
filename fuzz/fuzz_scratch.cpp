// SPDX-License-Identifier: GPL-3.0-or-later
#include "fuzz_scratch.h"

#include <sanitizer/common_interface_defs.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

// Gives a fuzz target a private working directory, plus helpers to write, read and check files in
// it. The arguments are rewritten against the starting directory first, because relative paths
// would resolve elsewhere once the current directory changes. Only then is the new directory made,
// entered and registered for removal, with scratchPath carrying its name to the exit handler.
std::filesystem::path scratchPath;

void removeScratchDirectory() {
    std::error_code ignored;
    // Steps out before deleting, so the process does not stand in the directory being removed; the
    // error_code overloads report failures without throwing during exit.
    std::filesystem::current_path("/", ignored);
    std::filesystem::remove_all(scratchPath, ignored);
}

}  // namespace

void enterScratchDirectory(int* argc, char*** argv) {
    // Static, because argv points into both vectors after the function returns.
    static std::vector<std::string> arguments;
    static std::vector<char*> pointers;
    const std::filesystem::path start = std::filesystem::current_path();
    auto absolute = [&](const std::string& path) { return path.empty() ? path : (start / path).string(); };
    bool prefixGiven = false;
    for (int i = 0; i < *argc; ++i) {
        std::string argument = (*argv)[i];
        // Started in /work, "corpus" becomes "/work/corpus"; the program name, flags and absolute
        // paths stay as given.
        if (i > 0 && !argument.empty() && argument[0] != '-' && argument[0] != '/') {
            argument = absolute(argument);
        }
        for (const std::string flag : {"-artifact_prefix=", "-exact_artifact_path=", "-dict="}) {
            if (argument.starts_with(flag) && argument.size() > flag.size() && argument[flag.size()] != '/') {
                argument = flag + absolute(argument.substr(flag.size()));
            }
        }
        prefixGiven = prefixGiven || argument.starts_with("-artifact_prefix=");
        arguments.push_back(argument);
    }
    if (!prefixGiven) {
        arguments.push_back("-artifact_prefix=" + start.string() + "/");
    }
    // Pointers are taken only once the list is complete: a later push_back could move the strings
    // and leave them dangling.
    for (std::string& argument : arguments) {
        pointers.push_back(argument.data());
    }
    pointers.push_back(nullptr);
    *argc = static_cast<int>(arguments.size());
    *argv = pointers.data();

    std::error_code error;
    std::filesystem::path base = "/dev/shm";
    if (!std::filesystem::is_directory(base, error) || ::access(base.c_str(), W_OK) != 0) {
        base = std::filesystem::temp_directory_path();
    }
    std::string pattern = (base / "cantova-fuzz-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real directory name.
    if (::mkdtemp(pattern.data()) == nullptr) {
        std::perror("mkdtemp");
        std::abort();
    }
    scratchPath = pattern;
    std::filesystem::current_path(scratchPath);
    std::atexit(removeScratchDirectory);
}

void writeScratchFile(const std::string& name, const uint8_t* data, size_t size) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    fuzzCheck(out.good(), "the scratch file could not be written");
}

std::string readScratchFile(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void fuzzCheck(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz check failed: %s\n", what);
        // Also through the sanitizers' report, which survives -close_fd_mask.
        __sanitizer_report_error_summary(what);
        std::abort();
    }
}
