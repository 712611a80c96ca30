// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/host_paths.h"

#include <unistd.h>

#include <cstdlib>

// Answers questions about host paths, partly by asking the system (getcwd, realpath) and partly by
// cutting the string at its last slash or dot. The cutting functions never look at the disk, so
// they also work for names that do not exist yet, and resolvedHostPath uses them when only the
// last component is missing. The buffers of getcwd and realpath come from the C library's heap, so
// each is copied into a string and freed.
std::string hostWorkingDirectory() {
    char* here = ::getcwd(nullptr, 0);
    if (here == nullptr) {
        return {};
    }
    std::string path = here;
    std::free(here);
    return path;
}

namespace {

bool resolve(const std::string& path, std::string& whole) {
    char* resolved = ::realpath(path.c_str(), nullptr);
    if (resolved == nullptr) {
        return false;
    }
    whole = resolved;
    std::free(resolved);
    return true;
}

}  // namespace

std::string resolvedHostPath(const std::string& path) {
    std::string whole;
    if (resolve(path, whole)) {
        return whole;
    }
    // A file yet to be made: its directory resolved, its name as it is.
    const std::string name = hostFileName(path);
    // Only a real name can be put back after its directory. A bare "song" has an empty parent, so
    // "." is resolved instead: in /home/u that gives /home/u/song.
    if (!name.empty() && name != "." && name != ".." &&
        resolve(hostParentPath(path).empty() ? "." : hostParentPath(path), whole)) {
        // The root already ends in its slash; adding another would give "//name".
        return (whole == "/" ? whole : whole + "/") + name;
    }
    return path;
}

std::string absoluteHostPath(const std::string& path) {
    // An empty path stays empty instead of turning into the working directory.
    if (path.empty() || path.front() == '/') {
        return path;
    }
    const std::string here = hostWorkingDirectory();
    return here.empty() ? path : (here.back() == '/' ? here : here + "/") + path;
}

std::string hostFileName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::string hostParentPath(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) {
        return {};
    }
    return slash == 0 ? std::string("/") : path.substr(0, slash);
}

std::string hostFileStem(const std::string& path) {
    const std::string name = hostFileName(path);
    const size_t dot = name.find_last_of('.');
    // Only the last extension goes: "a.tar.gz" gives "a.tar". Without its own test, ".." would be
    // cut to ".".
    return dot == std::string::npos || dot == 0 || name == ".." ? name : name.substr(0, dot);
}
