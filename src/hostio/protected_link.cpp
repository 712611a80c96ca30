// SPDX-License-Identifier: GPL-3.0-or-later
#include "hostio/protected_link.h"

#include <sys/stat.h>
#include <unistd.h>

bool isTrapLink(const std::string& hostPath) {
    struct stat link {};
    // lstat looks at the link itself, where stat would look at its target.
    if (::lstat(hostPath.c_str(), &link) != 0 || !S_ISLNK(link.st_mode)) {
        return false;
    }
    const auto slash = hostPath.find_last_of('/');
    // "link" gives ".", "/link" gives "/", and "/tmp/link" gives "/tmp".
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : hostPath.substr(0, slash);
    struct stat parent {};
    if (::stat(folder.c_str(), &parent) != 0) {
        return true;  // a folder that cannot be judged is not trusted
    }
    constexpr mode_t kShared = S_ISVTX | S_IWOTH;
    // Both bits are needed: mode 1777 goes on to the owner test, 0777 and 0755 do not.
    if ((parent.st_mode & kShared) != kShared) {
        return false;
    }
    return link.st_uid != ::geteuid() && link.st_uid != parent.st_uid;
}
