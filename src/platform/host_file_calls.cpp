#include "platform/host_file_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

namespace {

// Runs a call again while a signal interrupts it.
template <typename Call>
auto retried(Call call) {
    for (;;) {
        auto result = call();
        if (result >= 0 || errno != EINTR) {
            return result;
        }
    }
}

}  // namespace

int hostOpen(const std::string& path, int flags, mode_t mode) {
    return retried([&] { return ::open(path.c_str(), flags | O_CLOEXEC, mode); });
}

int hostClose(int descriptor) {
    // Linux frees the descriptor even when close is interrupted: never again.
    const int result = ::close(descriptor);
    return result != 0 && errno == EINTR ? 0 : result;
}

int hostFstat(int descriptor, struct stat& info) {
    return ::fstat(descriptor, &info);
}

int hostStat(const std::string& path, struct stat& info) {
    return ::stat(path.c_str(), &info);
}

int hostLstat(const std::string& path, struct stat& info) {
    return ::lstat(path.c_str(), &info);
}

int hostAccessWrite(const std::string& path) {
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS);
}

bool hostWriteAllAt(int descriptor, const uint8_t* bytes, std::size_t count, off_t offset) {
    while (count > 0) {
        const ssize_t written = retried([&] { return ::pwrite(descriptor, bytes, count, offset); });
        if (written < 0) {
            return false;
        }
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
        offset += written;
    }
    return true;
}

ssize_t hostReadUpTo(int descriptor, uint8_t* bytes, std::size_t count, off_t offset) {
    std::size_t total = 0;
    while (total < count) {
        const ssize_t got = retried(
            [&] { return ::pread(descriptor, bytes + total, count - total, offset + static_cast<off_t>(total)); });
        if (got < 0) {
            return -1;
        }
        if (got == 0) {
            break;
        }
        total += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(total);
}

int hostFsync(int descriptor) {
    return retried([&] { return ::fsync(descriptor); });
}

int hostFtruncate(int descriptor, off_t length) {
    return retried([&] { return ::ftruncate(descriptor, length); });
}

int hostFchmod(int descriptor, mode_t mode) {
    return ::fchmod(descriptor, mode);
}

int hostFchown(int descriptor, uid_t owner, gid_t group) {
    return ::fchown(descriptor, owner, group);
}

int hostRename(const std::string& from, const std::string& to) {
    return ::rename(from.c_str(), to.c_str());
}

int hostUnlink(const std::string& path) {
    return ::unlink(path.c_str());
}

int hostMakeTemporary(std::string& pattern) {
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int descriptor = retried([&] { return ::mkostemp(name.data(), O_CLOEXEC); });
    if (descriptor >= 0) {
        pattern = name.data();
    }
    return descriptor;
}
