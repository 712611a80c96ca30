// SPDX-License-Identifier: GPL-3.0-or-later
#include "hostio/output_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <optional>

#include "hostio/protected_link.h"
#include "platform/dos_files.h"
#include "platform/platform_failure.h"

namespace {

// The program's own descriptor a name stands for, as the shell reads
// /dev/stdout: reopening it could replace the file the shell redirected
// standard output to.
std::optional<int> ownDescriptor(const std::string& hostPath) {
    if (hostPath == "/dev/stdout") {
        return STDOUT_FILENO;
    }
    if (hostPath == "/dev/stderr") {
        return STDERR_FILENO;
    }
    for (const std::string_view prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        if (hostPath.starts_with(prefix)) {
            const std::string_view digits = std::string_view(hostPath).substr(prefix.size());
            int descriptor = -1;
            const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), descriptor);
            // The whole rest of the name must be a number: /dev/fd/3 gives 3, while /dev/fd/ and
            // /dev/fd/3x give no descriptor and are treated as ordinary paths.
            if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size()) {
                return descriptor;
            }
        }
    }
    return std::nullopt;
}

void writeToDescriptor(int descriptor, const std::string& name, const ByteChunks& chunks, bool binary) {
    struct stat info {};
    if (::fstat(descriptor, &info) != 0) {
        failFromErrno(errno, name);
    }
    // Tested before chunks runs, so nothing has been produced or written when a terminal is
    // refused.
    if (binary && ::isatty(descriptor) == 1) {
        throw OutputRefused("a terminal: binary output is not written to one (redirect it, or name a file with -o)");
    }
    // Where a redirection leads to a regular file, a failed write leaves no
    // part of the output in it.
    const off_t start = S_ISREG(info.st_mode) ? ::lseek(descriptor, 0, SEEK_CUR) : -1;
    // For a pipe or a device start is -1 and nothing is taken back, since bytes sent there cannot
    // be recalled.
    const auto takeBack = [&] {
        if (start >= 0 && ::ftruncate(descriptor, start) == 0) {
            ::lseek(descriptor, start, SEEK_SET);
        }
    };
    const auto put = [&](std::string_view bytes) {
        std::size_t done = 0;
        // write may accept only a part: of 10 bytes with 4 taken, the next call starts at byte 4
        // with 6 left. An interrupted call is repeated without moving done.
        while (done < bytes.size()) {
            const ssize_t wrote = ::write(descriptor, bytes.data() + done, bytes.size() - done);
            if (wrote < 0 && errno == EINTR) {
                continue;
            }
            // A result of 0 sets no errno, so it is reported as a full disk; going on instead
            // could loop without progress.
            if (wrote <= 0) {
                failFromErrno(wrote < 0 ? errno : ENOSPC, name);
            }
            done += static_cast<std::size_t>(wrote);
        }
    };
    try {
        // The producer calls put for each piece. An exception of its own ends here just as a
        // failed write does, and is passed on after the take-back.
        chunks(put);
    } catch (...) {
        takeBack();
        throw;
    }
}

}  // namespace

void writeOutputStream(const std::string& hostPath, const std::string& name, const ByteChunks& chunks,
                       const OutputRules& rules) {
    if (hostPath == "-") {
        writeToDescriptor(STDOUT_FILENO, name, chunks, rules.binary);
        return;
    }
    if (rules.named) {
        // The descriptor belongs to the program and stays open afterwards, unlike the one opened
        // for a FIFO below.
        if (const auto descriptor = ownDescriptor(hostPath)) {
            writeToDescriptor(*descriptor, name, chunks, rules.binary);
            return;
        }
    }
    // Comes before the stat and the open below because both follow links. It holds for a name the
    // user gave as well as for one the program made up.
    if (isTrapLink(hostPath)) {
        throw OutputRefused(
            "a symbolic link of another user in a shared folder: not followed, so its target is left alone");
    }
    struct stat info {};
    if (rules.named && ::stat(hostPath.c_str(), &info) == 0 && (S_ISFIFO(info.st_mode) || S_ISCHR(info.st_mode))) {
        // A FIFO waits for its reader here, as any writer of one does.
        const int descriptor = ::open(hostPath.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
        if (descriptor < 0) {
            failFromErrno(errno, name);
        }
        // The descriptor is closed by hand on both ways out, because after a good write the result
        // of close matters: some systems report a failed write only then. After an exception the
        // first failure is the one passed on.
        try {
            writeToDescriptor(descriptor, name, chunks, rules.binary);
        } catch (...) {
            ::close(descriptor);
            throw;
        }
        if (::close(descriptor) != 0) {
            failFromErrno(errno, name);
        }
        return;
    }
    // Made again from its input in a moment: no sync.
    streamHostFile(hostPath, name, chunks);
}

void writeOutputBytes(const std::string& hostPath, const std::string& name, std::string_view bytes,
                      const OutputRules& rules) {
    // The bytes go through as a single piece, so both entry points keep the same rules.
    writeOutputStream(
        hostPath, name, [&](const std::function<void(std::string_view)>& put) { put(bytes); }, rules);
}
