/*
 * Reads a whole regular file into a string, up to a size the caller sets, and reports every
 * refusal or failed system call as a std::runtime_error. The size is checked before reading and
 * again as the bytes arrive.
 */
#include "hostio/host_file_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "platform/dos_files.h"

namespace {

// The reason in the words both programs use for files (as ctv2mid does).
[[noreturn]] void failWithErrno() {
    throw std::runtime_error(failureMessage(failureKindForErrno(errno)));
}

}  // namespace

std::string readHostFileBytes(const std::string& path, std::size_t limitBytes) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0)
        failWithErrno();
    // Closes the descriptor on every way out, thrown errors included. failWithErrno reads errno
    // before the unwinding gets here, so close cannot change the reason reported.
    struct Closer {
        int descriptor;
        ~Closer() { ::close(descriptor); }
    } closer{descriptor};

    struct stat info {};
    if (::fstat(descriptor, &info) != 0)
        failWithErrno();
    if (S_ISDIR(info.st_mode))
        throw std::runtime_error("is a directory");
    if (!S_ISREG(info.st_mode))
        throw std::runtime_error("not a regular file");
    if (static_cast<unsigned long long>(info.st_size) > limitBytes)
        throw std::runtime_error("longer than " + std::to_string(limitBytes) + " bytes");
    // Read up to one byte past the limit, in case the file grows meanwhile.
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got < 0) {
            // A signal interrupted the read before any data came; nothing is lost by trying again.
            if (errno == EINTR)
                continue;
            failWithErrno();
        }
        if (got == 0)
            break;
        bytes.append(buffer, static_cast<std::size_t>(got));
        // Exactly limitBytes is accepted: with a limit of 10, ten bytes pass and eleven throw.
        if (bytes.size() > limitBytes)
            throw std::runtime_error("longer than " + std::to_string(limitBytes) + " bytes");
    }
    return bytes;
}
