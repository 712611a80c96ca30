// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/recovery_folder.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdlib>

namespace {

// Works out the recovery folder's path from the environment and creates it on demand.
// recoveryFolder only builds the path, while madeRecoveryFolder adds the optional inner folder and
// returns the result once makeFolders has the whole chain in place.
constexpr mode_t kPrivateFolder = 0700;

bool makeFolder(const std::string& path) {
    return ::mkdir(path.c_str(), kPrivateFolder) == 0 || errno == EEXIST;
}

// Each missing folder of the path, from the top.
bool makeFolders(const std::string& path) {
    // The search starts at 1 to skip the leading slash: for "/a/b" the loop makes "/a" and the
    // last step "/a/b".
    for (size_t slash = path.find('/', 1); slash != std::string::npos; slash = path.find('/', slash + 1)) {
        if (!makeFolder(path.substr(0, slash))) {
            return false;
        }
    }
    struct stat info {};
    // EEXIST also comes back for a plain file, hence the check for a directory.
    return makeFolder(path) && ::stat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

}  // namespace

std::string recoveryFolder() {
    const char* state = std::getenv("XDG_STATE_HOME");
    if (state != nullptr && state[0] == '/') {
        return std::string(state) + "/cantova/recovery";
    }
    const char* home = std::getenv("HOME");
    if (home != nullptr && home[0] == '/') {
        return std::string(home) + "/.local/state/cantova/recovery";
    }
    return {};
}

std::string madeRecoveryFolder(const std::string& inside) {
    std::string folder = recoveryFolder();
    if (folder.empty()) {
        return {};
    }
    if (!inside.empty()) {
        folder += "/" + inside;
    }
    return makeFolders(folder) ? folder : std::string{};
}
