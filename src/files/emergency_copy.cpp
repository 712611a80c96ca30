// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/emergency_copy.h"

#include <cstdio>
#include <filesystem>
#include <optional>
#include <vector>

#include "core/score_model.h"
#include "files/load_save.h"
#include "files/score_file.h"
#include "platform/platform_failure.h"

namespace {

const std::string kNameWithoutFile = "MELODIA";
const std::string kMark = "-emergenza-";
const std::string kExtension = ".CTV";
constexpr int kMostCopies = 9999;

// The first free name in the directory; nullopt when every one is taken.
std::optional<std::string> writeInto(const std::string& directory, const std::string& base) {
    for (int number = 1; number <= kMostCopies; ++number) {
        const std::string path = directory + "/" + base + kMark + std::to_string(number) + kExtension;
        if (writeNewScoreFile(score, path)) {
            return path;
        }
    }
    return std::nullopt;
}

std::string currentHostDirectory() {
    std::error_code error;
    const std::filesystem::path current = std::filesystem::current_path(error);
    if (error) {
        platformFailure(FailureKind::PathNotFound, "the current directory");
    }
    return current.string();
}

}  // namespace

std::string writeEmergencyCopy() {
    const std::string current = currentHostDirectory();
    // The name the melody goes by, even when its file cannot be found.
    std::string base = editor.fileName.substr(editor.fileName.find_last_of(":\\") + 1);
    if (base.empty()) {
        base = kNameWithoutFile;
    }
    std::vector<std::string> directories{current};
    if (const std::filesystem::path own(hostPathOfFileName()); !own.empty()) {
        base = own.stem().string();
        if (own.has_parent_path() && own.parent_path() != current) {
            directories.insert(directories.begin(), own.parent_path().string());
        }
    }
    std::optional<PlatformFailure> refused;
    for (const std::string& directory : directories) {
        try {
            if (auto written = writeInto(directory, base)) {
                return *written;
            }
        } catch (const PlatformFailure& failure) {
            refused = failure;
        }
    }
    if (refused) {
        throw *refused;
    }
    platformFailure(FailureKind::Other, "every emergency copy name is taken");
}

bool rescueModifiedMelody() {
    if (!editor.modified) {
        return false;
    }
    try {
        const std::string path = writeEmergencyCopy();
        std::fprintf(stderr, "cantova: the modified melody was saved in %s\n", path.c_str());
        return true;
    } catch (const PlatformFailure& failure) {
        std::fprintf(stderr, "cantova: the modified melody could not be saved: %s\n", failure.what());
        return false;
    }
}
