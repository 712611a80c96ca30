// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/new_host_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_files.h"

namespace {

// Creates a file under an unused name, writes all its bytes, then syncs first the file and then
// its directory. Once the open has succeeded, a failed write, sync or close removes the file again
// before the failure is raised. The clean-up saves errno first, since close and unlink may
// overwrite the reason.
[[noreturn]] void failAfterCreating(int descriptor, const std::string& hostPath) {
    const int error = errno;
    ::close(descriptor);
    ::unlink(hostPath.c_str());
    platformFailure(failureKindForErrno(error), hostPath);
}

}  // namespace

bool createNewHostFile(const std::string& hostPath, std::string_view bytes, mode_t mode) {
    int descriptor;
    do {
        // O_EXCL together with O_CREAT makes the open fail with EEXIST if the name is taken, even
        // by a symbolic link.
        descriptor = ::open(hostPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0) {
        if (errno == EEXIST) {
            return false;
        }
        platformFailure(failureKindForErrno(errno), hostPath);
    }
    const char* next = bytes.data();
    size_t left = bytes.size();
    while (left > 0) {
        // A write may take only part of the bytes; the loop goes on from where it stopped.
        const ssize_t written = ::write(descriptor, next, left);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            if (written == 0) {
                // A write of 0 bytes sets no errno, so one is supplied for the clean-up to report.
                errno = ENOSPC;
            }
            failAfterCreating(descriptor, hostPath);
        }
        next += written;
        left -= static_cast<size_t>(written);
    }
    if (::fsync(descriptor) != 0) {
        failAfterCreating(descriptor, hostPath);
    }
    if (::close(descriptor) != 0) {
        // The descriptor must not be closed a second time, so failAfterCreating is not used here.
        const int error = errno;
        ::unlink(hostPath.c_str());
        platformFailure(failureKindForErrno(error), hostPath);
    }
    // The new name itself reaches the disk with its directory.
    const std::string directory = hostPath.substr(0, hostPath.find_last_of('/') + 1);
    // For a bare name find_last_of gives npos, and npos + 1 is 0: the directory is empty and "."
    // is opened.
    const int directoryDescriptor =
        ::open(directory.empty() ? "." : directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (directoryDescriptor >= 0) {
        ::fsync(directoryDescriptor);
        ::close(directoryDescriptor);
    }
    return true;
}
