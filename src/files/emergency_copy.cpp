// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/emergency_copy.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <vector>

#include "core/score_model.h"
#include "files/load_save.h"
#include "files/recovery_folder.h"
#include "files/score_file.h"
#include "platform/host_paths.h"
#include "platform/platform_failure.h"

namespace {

const std::string kNameWithoutFile = "MELODIA";
const std::string kMark = "-emergenza-";
const std::string kExtension = ".CTV";
constexpr int kMostCopies = 9999;
constexpr mode_t kOwnFile = 0666;      // as any file the user makes
constexpr mode_t kPrivateFile = 0600;  // in a place others may look into

struct Place {
    std::string directory;
    mode_t mode;
};

// The first free name in the directory; nullopt when every one is taken.
std::optional<std::string> writeInto(const Place& place, const std::string& base) {
    for (int number = 1; number <= kMostCopies; ++number) {
        const std::string path = place.directory + "/" + base + kMark + std::to_string(number) + kExtension;
        if (writeNewScoreFile(score, path, place.mode)) {
            return path;
        }
    }
    return std::nullopt;
}

// The places a copy may go when neither the score's directory nor the
// current one takes it.
std::vector<Place> fallbackPlaces() {
    std::vector<Place> places;
    if (const std::string folder = madeRecoveryFolder(); !folder.empty()) {
        places.push_back({folder, kPrivateFile});
    }
    if (const char* home = std::getenv("HOME"); home != nullptr && home[0] == '/') {
        places.push_back({home, kPrivateFile});
    }
    places.push_back({"/tmp", kPrivateFile});
    return places;
}

}  // namespace

std::string writeEmergencyCopy() {
    // Empty when the current directory is gone or its path too long to hold.
    const std::string current = hostWorkingDirectory();
    // The name the melody goes by, even when its file cannot be found.
    std::string base = editor.fileName.substr(editor.fileName.find_last_of(":\\") + 1);
    if (base.empty()) {
        base = kNameWithoutFile;
    }
    std::vector<Place> places;
    if (!current.empty()) {
        places.push_back({current, kOwnFile});
    }
    if (const std::string own = hostPathOfFileName(); !own.empty()) {
        base = hostFileStem(own);
        if (const std::string parent = hostParentPath(own); !parent.empty() && parent != current) {
            places.insert(places.begin(), {parent, kOwnFile});
        }
    }
    for (const Place& place : fallbackPlaces()) {
        places.push_back(place);
    }
    std::optional<PlatformFailure> refused;
    for (const Place& place : places) {
        try {
            if (auto written = writeInto(place, base)) {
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
