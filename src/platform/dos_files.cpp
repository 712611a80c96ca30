// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dos_files.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>
#include <vector>

#include "platform/dos_paths.h"
#include "platform/host_file_calls.h"

namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as for any new file
constexpr mode_t kAnyWriteBit = 0222;
// A FIFO opened without O_NONBLOCK waits for a writer, and a terminal could
// become the program's own: neither may happen to a name the user typed.
constexpr int kOpenFlags = O_NONBLOCK | O_NOCTTY;

// What a name leads to when it is not a file.
FailureKind nonFileKind(mode_t mode) {
    if (S_ISDIR(mode))
        return FailureKind::IsDirectory;
    if (S_ISFIFO(mode))
        return FailureKind::IsFifo;
    if (S_ISSOCK(mode))
        return FailureKind::IsSocket;
    return FailureKind::IsDevice;
}

void refuseUnlessFile(mode_t mode, const std::string& dosName) {
    if (!S_ISREG(mode))
        platformFailure(nonFileKind(mode), dosName);
}

// Opens a host file, refusing anything else before a byte is read. A socket
// cannot be opened at all, and a directory cannot be opened for writing:
// what the name is then tells the user more than the host's errno.
int openHostFile(const std::string& hostPath, const std::string& dosName, int flags) {
    const int descriptor = hostOpen(hostPath, flags | kOpenFlags, kNewFileMode);
    if (descriptor < 0) {
        const int error = errno;
        struct stat info {};
        if (error != ENOENT && hostStat(hostPath, info) == 0)
            refuseUnlessFile(info.st_mode, dosName);
        failFromErrno(error, dosName);
    }
    struct stat info {};
    if (hostFstat(descriptor, info) != 0) {
        const int error = errno;
        hostClose(descriptor);
        failFromErrno(error, dosName);
    }
    if (!S_ISREG(info.st_mode)) {
        hostClose(descriptor);
        platformFailure(nonFileKind(info.st_mode), dosName);
    }
    return descriptor;
}

DosFile openDosFile(const std::string& dosName, int flags) {
    return DosFile(openHostFile(hostPathForDosName(dosName), dosName, flags), dosName);
}

off_t recordOffset(int64_t recordNumber, const std::string& dosName) {
    if (recordNumber < 1)
        platformFailure(FailureKind::Other, dosName + ": record " + std::to_string(recordNumber));
    return static_cast<off_t>((recordNumber - 1) * kRecordBytes);
}

const uint8_t* bytesOf(std::string_view bytes) {
    return reinterpret_cast<const uint8_t*>(bytes.data());
}

// Whether the file holds exactly these bytes, read back through the
// descriptor; false with errno set when the reading failed, EIO when the
// bytes differ.
bool holdsExactly(int descriptor, std::string_view bytes) {
    std::vector<uint8_t> readBack(bytes.size() + 1);
    const ssize_t got = hostReadUpTo(descriptor, readBack.data(), readBack.size(), 0);
    if (got < 0)
        return false;
    if (static_cast<std::size_t>(got) != bytes.size() ||
        std::memcmp(readBack.data(), bytes.data(), bytes.size()) != 0) {
        errno = EIO;
        return false;
    }
    return true;
}

void syncDirectory(const std::string& hostDirectory, const std::string& dosName) {
    const int descriptor = hostOpen(hostDirectory, O_RDONLY | O_DIRECTORY);
    if (descriptor < 0)
        failFromErrno(errno, dosName);
    // Some file systems cannot sync a directory (EINVAL); the rename stands.
    if (hostFsync(descriptor) != 0 && errno != EINVAL && errno != ENOTSUP) {
        const int error = errno;
        hostClose(descriptor);
        failFromErrno(error, dosName);
    }
    // The sync has answered; a failing close of the directory says nothing
    // more about the rename.
    hostClose(descriptor);
}

// A second descriptor on a file, which keeps its lock until it goes.
struct HeldLock {
    explicit HeldLock(int held) : descriptor(held) {}
    int descriptor;
    ~HeldLock() {
        if (descriptor >= 0)
            ::close(descriptor);
    }
    HeldLock(const HeldLock&) = delete;
    HeldLock& operator=(const HeldLock&) = delete;
};

std::string directoryOf(const std::string& hostPath) {
    const auto slash = hostPath.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return hostPath.substr(0, slash);
}

mode_t newFileMode() {
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return kNewFileMode & ~mask;
}

// Puts the old bytes back after a failed rewrite in place.
void restore(int descriptor, const std::string& old) {
    hostWriteAllAt(descriptor, bytesOf(old), old.size(), 0);
    hostFtruncate(descriptor, static_cast<off_t>(old.size()));
    hostFsync(descriptor);
    hostClose(descriptor);
}

// The same, then reports the failure that made it necessary.
[[noreturn]] void putBack(int descriptor, const std::string& old, int error, const std::string& dosName) {
    restore(descriptor, old);
    failFromErrno(error, dosName);
}

// Writes the new content through the descriptor from its start and returns
// its length; raises on a failure.
using ContentWriter = std::function<uint64_t(int descriptor)>;
// Reads the new content back; false with errno set where it is not there.
using ContentCheck = std::function<bool(int descriptor)>;

// The file in a directory that takes no new file: its own bytes are
// overwritten, so it keeps its owner, group and mode by itself. There is no
// copy elsewhere, so the old bytes are held in memory until the new ones are
// synced (whatever the care asked for) and put back on any failure.
// A file made again in a moment takes the old one's place by swapping the
// two names and then removing the old file under the temporary's name: at
// every moment the name holds a whole file, as with a rename over it. A
// rename over an old file makes ext4 write the new bytes out at once
// (auto_da_alloc), the cost of a sync that such a file does not need. False
// where the file system cannot swap names, or the old file went meanwhile:
// the caller renames instead.
bool swapInto(const std::string& temporary, const std::string& hostPath, const std::string& dosName) {
    if (hostExchange(temporary, hostPath) != 0) {
        if (errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP || errno == ENOENT)
            return false;
        const int error = errno;
        hostUnlink(temporary);
        failFromErrno(error, dosName);
    }
    if (hostUnlink(temporary) != 0 && errno != ENOENT) {
        // No temporary may stay behind: swapped back, it holds the new bytes
        // and goes as after any other failure, and the old file stands.
        const int error = errno;
        if (hostExchange(temporary, hostPath) == 0)
            hostUnlink(temporary);
        failFromErrno(error, dosName);
    }
    return true;
}

void rewriteInPlace(const std::string& hostPath, const std::string& dosName, const ContentWriter& write,
                    const ContentCheck& check) {
    const int descriptor = openHostFile(hostPath, dosName, O_RDWR);
    struct stat info {};
    if (hostFstat(descriptor, info) != 0) {
        const int error = errno;
        hostClose(descriptor);
        failFromErrno(error, dosName);
    }
    std::string old(static_cast<std::size_t>(info.st_size), '\0');
    const ssize_t got = hostReadUpTo(descriptor, reinterpret_cast<uint8_t*>(old.data()), old.size(), 0);
    if (got < 0 || static_cast<std::size_t>(got) != old.size()) {
        const int error = got < 0 ? errno : EIO;
        hostClose(descriptor);
        failFromErrno(error, dosName);
    }
    uint64_t size = 0;
    try {
        size = write(descriptor);
    } catch (...) {
        restore(descriptor, old);
        throw;
    }
    if (hostFtruncate(descriptor, static_cast<off_t>(size)) != 0)
        putBack(descriptor, old, errno, dosName);
    if (hostFsync(descriptor) != 0)
        putBack(descriptor, old, errno, dosName);
    if (check && !check(descriptor))
        putBack(descriptor, old, errno, dosName);
    if (hostClose(descriptor) != 0) {
        const int error = errno;
        const int again = hostOpen(hostPath, O_RDWR | kOpenFlags);
        if (again >= 0)
            putBack(again, old, error, dosName);
        failFromErrno(error, dosName);
    }
}

}  // namespace

void failFromErrno(int error, const std::string& name) {
    platformFailure(failureKindForErrno(error), name, error);
}

FailureKind failureKindForErrno(int error) {
    switch (error) {
        case ENOENT:
            return FailureKind::FileNotFound;
        case ENOTDIR:
        case ELOOP:
            return FailureKind::PathNotFound;
        case EACCES:
        case EPERM:
        case EROFS:
        case ETXTBSY:
        case EBUSY:
            return FailureKind::PermissionDenied;
        case EISDIR:
            return FailureKind::IsDirectory;
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return FailureKind::DiskFull;
        case ENAMETOOLONG:
        case EINVAL:
        case EILSEQ:
            return FailureKind::BadFileName;
        case EIO:
        case ENXIO:
        case ENODEV:
        case ENOMEDIUM:
            return FailureKind::DiskNotReady;
        default:
            return FailureKind::Other;
    }
}

DosFile::DosFile(DosFile&& other) noexcept
    : descriptor_(std::exchange(other.descriptor_, -1)), dosName_(std::move(other.dosName_)) {}

DosFile& DosFile::operator=(DosFile&& other) noexcept {
    if (this != &other) {
        if (descriptor_ >= 0)
            hostClose(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        dosName_ = std::move(other.dosName_);
    }
    return *this;
}

DosFile::~DosFile() {
    if (descriptor_ >= 0)
        hostClose(descriptor_);
}

DosFile openRecordFile(const std::string& dosName) {
    return openDosFile(dosName, O_RDWR | O_CREAT);
}

DosFile openForReading(const std::string& dosName) {
    return openDosFile(dosName, O_RDONLY);
}

DosFile openHostForReading(const std::string& hostPath, const std::string& dosName) {
    return DosFile(openHostFile(hostPath, dosName, O_RDONLY), dosName);
}

DosFile openByteFile(const std::string& dosName) {
    return openDosFile(dosName, O_RDWR | O_CREAT);
}

RecordBytes readRecord(DosFile& file, int64_t recordNumber) {
    RecordBytes record{};
    if (hostReadUpTo(file.descriptor(), record.data(), record.size(), recordOffset(recordNumber, file.dosName())) < 0)
        failFromErrno(errno, file.dosName());
    return record;
}

std::string readBytesAt(DosFile& file, int64_t offset, std::size_t count) {
    std::string bytes(count, '\0');
    const ssize_t got =
        hostReadUpTo(file.descriptor(), reinterpret_cast<uint8_t*>(bytes.data()), count, static_cast<off_t>(offset));
    if (got < 0)
        failFromErrno(errno, file.dosName());
    bytes.resize(static_cast<std::size_t>(got));
    return bytes;
}

std::size_t readBytesInto(DosFile& file, int64_t offset, uint8_t* bytes, std::size_t count) {
    const ssize_t got = hostReadUpTo(file.descriptor(), bytes, count, static_cast<off_t>(offset));
    if (got < 0)
        failFromErrno(errno, file.dosName());
    return static_cast<std::size_t>(got);
}

void writeRecord(DosFile& file, int64_t recordNumber, const RecordBytes& record) {
    if (!hostWriteAllAt(file.descriptor(), record.data(), record.size(), recordOffset(recordNumber, file.dosName())))
        failFromErrno(errno, file.dosName());
}

int64_t dosFileLength(DosFile& file) {
    struct stat info {};
    if (hostFstat(file.descriptor(), info) != 0)
        failFromErrno(errno, file.dosName());
    return static_cast<int64_t>(info.st_size);
}

void writeBytesAtStart(DosFile& file, std::string_view bytes) {
    if (!hostWriteAllAt(file.descriptor(), bytesOf(bytes), bytes.size(), 0))
        failFromErrno(errno, file.dosName());
}

void closeDosFile(DosFile& file) {
    if (!file.isOpen())
        return;
    const std::string dosName = file.dosName();
    // A failing close can be the first report of a lost write.
    if (hostClose(file.release()) != 0)
        failFromErrno(errno, dosName);
}

void deleteDosFile(const std::string& dosName) {
    if (hostUnlink(hostPathForDosName(dosName)) != 0)
        failFromErrno(errno, dosName);
}

void replaceDosFile(const std::string& dosName, std::string_view bytes, WriteCare care) {
    replaceHostFile(locateDosName(dosName, NameMatch::HostNameOnly).hostPath(), dosName, bytes, care);
}

namespace {

void replaceHostFileWith(const std::string& hostPathOfName, const std::string& dosName, const ContentWriter& write,
                         const ContentCheck& check, WriteCare care) {
    std::string hostPath = hostPathOfName;
    struct stat old {};
    // Only a name that is surely no link may be replaced by a new file: a
    // link that could not be looked at or followed (one that leads nowhere)
    // is left as it is, and the save refused.
    if (hostLstat(hostPath, old) == 0) {
        if (S_ISLNK(old.st_mode)) {
            std::string target;
            if (hostRealPath(hostPath, target) != 0)
                failFromErrno(errno, dosName);
            hostPath = target;
        }
    } else if (errno != ENOENT) {
        failFromErrno(errno, dosName);
    }
    bool oldExists = false;
    if (hostStat(hostPath, old) == 0) {
        refuseUnlessFile(old.st_mode, dosName);
        // No write bit at all is DOS's read-only attribute, which binds root
        // too; otherwise the kernel judges for this user. The directory's
        // permission alone never lets a user replace a file not theirs to
        // write.
        if ((old.st_mode & kAnyWriteBit) == 0)
            platformFailure(FailureKind::PermissionDenied, dosName);
        if (hostAccessWrite(hostPath) != 0)
            failFromErrno(errno, dosName);
        oldExists = true;
    } else if (errno != ENOENT) {
        failFromErrno(errno, dosName);
    }

    const std::string directory = directoryOf(hostPath);
    const std::string base = hostPath.substr(hostPath.find_last_of('/') + 1);
    std::string temporary = directory + "/." + base.substr(0, 200) + ".XXXXXX";
    const int descriptor = hostMakeTemporary(temporary);
    if (descriptor < 0) {
        if (oldExists && (errno == EACCES || errno == EPERM)) {
            rewriteInPlace(hostPath, dosName, write, check);
            return;
        }
        failFromErrno(errno, dosName);
    }
    // Held until the temporary is renamed or removed, past the close of its
    // descriptor: a lock nobody holds marks one that a killed save left
    // behind (stale_temporaries.h).
    ::flock(descriptor, LOCK_EX | LOCK_NB);
    const HeldLock held{::dup(descriptor)};

    auto abandon = [&](int error) {
        hostClose(descriptor);
        hostUnlink(temporary);
        failFromErrno(error, dosName);
    };
    try {
        write(descriptor);
    } catch (...) {
        hostClose(descriptor);
        hostUnlink(temporary);
        throw;
    }
    if (care == WriteCare::Durable) {
        if (hostFsync(descriptor) != 0)
            abandon(errno);
    }
    if (check && !check(descriptor))
        abandon(errno);
    if (oldExists) {
        // The owner and group as far as this user may give them; root keeps
        // both, a member of the old group keeps the group.
        if (hostFchown(descriptor, old.st_uid, old.st_gid) != 0)
            hostFchown(descriptor, static_cast<uid_t>(-1), old.st_gid);
    }
    // After the change of owner, which clears the set-id bits.
    if (hostFchmod(descriptor, oldExists ? old.st_mode & 07777 : newFileMode()) != 0)
        abandon(errno);
    if (hostClose(descriptor) != 0) {
        const int error = errno;
        hostUnlink(temporary);
        failFromErrno(error, dosName);
    }
    if (oldExists && care == WriteCare::Quick && swapInto(temporary, hostPath, dosName))
        return;
    if (hostRename(temporary, hostPath) != 0) {
        const int error = errno;
        hostUnlink(temporary);
        failFromErrno(error, dosName);
    }
    // The new file now stands under the name, but until the directory is
    // synced the rename may not survive a power cut, which would bring the
    // old file back. When that sync fails the user cannot be told the save
    // is safe, nor that it did not happen: the failure is reported as for
    // any other step, so the editor keeps the melody marked as modified and
    // asks again before it could be lost, although the file already holds
    // the new bytes.
    if (care == WriteCare::Durable)
        syncDirectory(directory, dosName);
}

}  // namespace

void replaceHostFile(const std::string& hostPath, const std::string& dosName, std::string_view bytes, WriteCare care) {
    const ContentWriter write = [&](int descriptor) -> uint64_t {
        if (!hostWriteAllAt(descriptor, bytesOf(bytes), bytes.size(), 0))
            failFromErrno(errno, dosName);
        return bytes.size();
    };
    ContentCheck check;
    if (care == WriteCare::Durable)
        check = [&](int descriptor) { return holdsExactly(descriptor, bytes); };
    replaceHostFileWith(hostPath, dosName, write, check, care);
}

void streamHostFile(const std::string& hostPath, const std::string& dosName, const ByteChunks& chunks) {
    const ContentWriter write = [&](int descriptor) -> uint64_t {
        uint64_t at = 0;
        chunks([&](std::string_view piece) {
            if (!hostWriteAllAt(descriptor, bytesOf(piece), piece.size(), static_cast<off_t>(at)))
                failFromErrno(errno, dosName);
            at += piece.size();
        });
        return at;
    };
    replaceHostFileWith(hostPath, dosName, write, {}, WriteCare::Quick);
}
