// SPDX-License-Identifier: GPL-3.0-or-later
#include "hostio/input_bytes.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/dos_files.h"
#include "platform/platform_failure.h"

namespace {

// Largest single read, and so also the most a stream can overshoot the limit by before the surplus
// is cut off.
constexpr std::size_t kStreamPieceBytes = 65536;

// Reads a stream to its end, or until more than limitBytes have come.
InputBytes readStream(int descriptor, const std::string& name, std::size_t limitBytes) {
    InputBytes input;
    input.stream = true;
    std::string piece(kStreamPieceBytes, '\0');
    // The test is <=, so a stream of exactly limitBytes is read once more and ends on a read of 0.
    // Ending with more than limitBytes held is how a caller can tell that the input was too long.
    while (input.bytes.size() <= limitBytes) {
        const ssize_t got = ::read(descriptor, piece.data(), piece.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            failFromErrno(errno, name);
        }
        if (got == 0) {
            break;
        }
        input.bytes.append(piece, 0, static_cast<std::size_t>(got));
    }
    input.lengthBytes = static_cast<int64_t>(input.bytes.size());
    // lengthBytes keeps the count that was read while the bytes are cut: with a limit of 10 and
    // one read of 50, lengthBytes is 50 and 11 bytes stay.
    if (input.bytes.size() > limitBytes + 1) {
        input.bytes.resize(limitBytes + 1);
    }
    return input;
}

// stat follows symbolic links, so a link to a FIFO counts as one. A path that cannot be examined
// gives false and goes on to openHostForReading.
bool isFifo(const std::string& hostPath) {
    struct stat info {};
    return ::stat(hostPath.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
}

}  // namespace

InputBytes readInputBytes(const std::string& hostPath, const std::string& name, std::size_t limitBytes,
                          StreamUse streams) {
    if (hostPath == "-") {
        return readStream(STDIN_FILENO, name, limitBytes);
    }
    if (streams == StreamUse::Read && isFifo(hostPath)) {
        // Waits for the writer, as any reader of a pipe does.
        const int descriptor = ::open(hostPath.c_str(), O_RDONLY | O_NOCTTY | O_CLOEXEC);
        if (descriptor < 0) {
            failFromErrno(errno, name);
        }
        struct Closer {
            int descriptor;
            ~Closer() { ::close(descriptor); }
        } closer{descriptor};
        struct stat info {};
        // The path was examined by name before the open and may lead elsewhere by now, so the
        // opened descriptor is asked again. A regular file found here is still read as a stream.
        if (::fstat(descriptor, &info) != 0) {
            failFromErrno(errno, name);
        }
        if (!S_ISFIFO(info.st_mode) && !S_ISREG(info.st_mode)) {
            platformFailure(S_ISDIR(info.st_mode) ? FailureKind::IsDirectory : FailureKind::IsDevice, name);
        }
        return readStream(descriptor, name, limitBytes);
    }
    // Refuses anything but a file before reading a byte.
    DosFile file = openHostForReading(hostPath, name);
    InputBytes input;
    input.lengthBytes = dosFileLength(file);
    // One byte past the limit is enough to show that the file is too long: a length of 5000 with a
    // limit of 1000 reads 1001 bytes.
    const std::size_t wanted = static_cast<std::size_t>(std::min<int64_t>(input.lengthBytes, limitBytes + 1));
    input.bytes.resize(wanted);
    std::size_t got = 0;
    while (got < wanted) {
        const std::size_t part = readBytesInto(file, static_cast<int64_t>(got),
                                               reinterpret_cast<uint8_t*>(input.bytes.data()) + got, wanted - got);
        if (part == 0) {
            break;  // the file shrank meanwhile
        }
        got += part;
    }
    input.bytes.resize(got);
    closeDosFile(file);
    return input;
}
