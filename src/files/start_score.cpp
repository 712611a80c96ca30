// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/start_score.h"

#include <unistd.h>

#include <cerrno>

#include "cli/named_file.h"
#include "core/score_model.h"
#include "files/failure_box.h"
#include "files/load_save.h"
#include "platform/ascii_case.h"
#include "platform/dos_files.h"
#include "platform/dos_paths.h"
#include "platform/host_paths.h"
#include "platform/platform_failure.h"

namespace {

const std::string kExtension = ".CTV";
constexpr std::size_t kShortBase = 8;

struct Place {
    std::string hostDirectory;
    std::string hostName;  // empty when the name ends in "/"
};

Place placeOf(const StartScore& start) {
    if (start.form == StartScore::Form::DosName) {
        const DosNameOnHost located = locateDosName(start.name + kExtension, NameMatch::ShortNameFirst);
        return {located.hostDirectory, located.found >= 0
                                           ? located.entries[static_cast<std::size_t>(located.found)].hostName
                                           : located.lastComponent};
    }
    const auto slash = start.name.find_last_of('/');
    if (slash == std::string::npos) {
        return {".", start.name};
    }
    return {slash == 0 ? "/" : start.name.substr(0, slash), start.name.substr(slash + 1)};
}

void enterDirectory(const std::string& hostDirectory) {
    if (::chdir(hostDirectory.c_str()) != 0) {
        platformFailure(errno == ENOENT ? FailureKind::PathNotFound : failureKindForErrno(errno), hostDirectory);
    }
}

// The name the save dialog offers for a file yet to be made: its base in
// the characters the dialog takes, cut as DOS cuts a name.
std::string offeredName(const std::string& hostName) {
    const auto firstKept = hostName.find_first_not_of('.');
    const auto dot = hostName.find_last_of('.');
    const std::string base = dot == std::string::npos || firstKept == std::string::npos || dot < firstKept
                                 ? hostName
                                 : hostName.substr(0, dot);
    std::string name;
    for (const char c : upperAscii(base)) {
        if (((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) && name.size() < kShortBase) {
            name += c;
        }
    }
    return name;
}

// The DOS name of a word, extension included: capitals, the last part's
// own extension dropped, each part cut as DOS cuts it.
std::string dosNameOf(const std::string& word) {
    const auto first = word.find_first_not_of(" \t");
    const auto last = word.find_last_not_of(" \t");
    std::string name = first == std::string::npos ? std::string() : upperAscii(word.substr(first, last - first + 1));
    const auto partStart = name.find_last_of(":\\");
    const auto dot = name.find('.', partStart == std::string::npos ? 0 : partStart + 1);
    if (dot != std::string::npos &&
        name.find_first_not_of('.', partStart == std::string::npos ? 0 : partStart + 1) < dot) {
        name.resize(dot);
    }
    return cutToShortComponents(name) + kExtension;
}

}  // namespace

StartScore startScoreFor(const std::string& argument) {
    const NamedFile named = classifyNamedFile(argument, "ctv", dosNameOf);
    const std::string name = dosNameOf(named.argument);
    // A new file named without a drive or a directory in DOS form is made
    // under the name as typed, as a host file: "newtune" makes newtune.ctv.
    const bool dosOnly = argument.find_first_of(":\\") != std::string::npos || dosNameExists(name);
    if (named.form == NamedFile::Form::HostPath || !dosOnly) {
        const auto found = existingHostFile(argument, "ctv");
        return {StartScore::Form::HostPath, found ? *found : hostFileToMake(argument, "ctv")};
    }
    return {StartScore::Form::DosName, name.substr(0, name.size() - kExtension.size())};
}

bool openStartScore(const StartScore& start) {
    Place place;
    DosNameOnHost here;
    try {
        place = placeOf(start);
        if (place.hostName.empty()) {
            // A directory named with a "/" at its end: the read says so.
            return loadScoreFromHost(offeredName(start.name), start.name);
        }
        enterDirectory(place.hostDirectory);
        // The current directory as the chooser lists it.
        here.hostDirectory = hostWorkingDirectory();
        if (here.hostDirectory.empty()) {
            platformFailure(FailureKind::PathNotFound, place.hostDirectory);
        }
        here.entries = listDosDirectory(here.hostDirectory);
    } catch (const PlatformFailure& failure) {
        showFailureBox("Errore: impossibile leggere il file", failureReason(failure.kind()));
        return false;
    }
    for (const DosDirectoryEntry& entry : here.entries) {
        if (entry.hostName == place.hostName) {
            const bool loaded = loadScoreFromHost(entry.shortName.substr(0, entry.shortName.find('.')), entry.hostPath);
            if (loaded) {
                editor.titleName = entry.hostName;
            }
            return loaded;
        }
    }
    here.lastComponent = place.hostName;
    const std::string name = offeredName(place.hostName);
    if (!name.empty()) {
        nameNewScore(name, here.hostPath());
        editor.titleName = place.hostName;
    }
    return false;
}
