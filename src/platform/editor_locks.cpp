// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/editor_locks.h"

#include <sys/file.h>
#include <unistd.h>

#include <set>

#include "platform/host.h"

namespace {

// The host's locks this editor took, so that only those are let go.
std::set<std::string> taken;

}  // namespace

bool lockEditorFile(int descriptor, const std::string& path, bool exclusive) {
    if (taken.contains(path) || ::flock(descriptor, (exclusive ? LOCK_EX : LOCK_SH) | LOCK_NB) != 0) {
        return false;
    }
    if (!currentHost().takeSharedLock(path, exclusive)) {
        ::flock(descriptor, LOCK_UN);
        return false;
    }
    taken.insert(path);
    return true;
}

void closeEditorFile(int descriptor, const std::string& path) {
    if (taken.erase(path) > 0) {
        currentHost().releaseSharedLock(path);
    }
    ::close(descriptor);
}
