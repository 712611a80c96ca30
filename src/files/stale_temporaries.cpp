// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/stale_temporaries.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <vector>

#include "platform/ascii_case.h"

namespace {

constexpr size_t kUniqueLetters = 6;  // the XXXXXX a temporary's name ends in
// A temporary younger than this may be one another editor's save has just
// made and not yet locked.
constexpr time_t kSettledSeconds = 10;

// ".NAME.CTV.XXXXXX", the extension in either case.
bool namesScoreTemporary(const std::string& name) {
    const std::string extension = ".CTV.";
    if (name.size() < 1 + 1 + extension.size() + kUniqueLetters || name[0] != '.') {
        return false;
    }
    return upperAscii(name.substr(name.size() - kUniqueLetters - extension.size(), extension.size())) == extension;
}

}  // namespace

void removeStaleScoreTemporaries(const std::string& directory) {
    std::vector<std::string> names;
    if (DIR* listing = ::opendir(directory.empty() ? "." : directory.c_str())) {
        while (const dirent* entry = ::readdir(listing)) {
            if (namesScoreTemporary(entry->d_name)) {
                names.emplace_back(entry->d_name);
            }
        }
        ::closedir(listing);
    }
    for (const std::string& name : names) {
        const std::string path = (directory.empty() ? "." : directory) + "/" + name;
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
        if (descriptor < 0) {
            continue;
        }
        struct stat info {};
        if (::fstat(descriptor, &info) == 0 && S_ISREG(info.st_mode) &&
            info.st_mtim.tv_sec + kSettledSeconds < std::time(nullptr) && ::flock(descriptor, LOCK_EX | LOCK_NB) == 0) {
            ::unlink(path.c_str());
        }
        ::close(descriptor);
    }
}
