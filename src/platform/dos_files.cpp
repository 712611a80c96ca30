#include "platform/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/dos_paths.h"

namespace {

constexpr mode_t kNewFileMode = 0666;  // narrowed by the umask, as for any new file

[[noreturn]] void failFromErrno(int error, const std::string& dosName) {
    platformFailure(failureKindForErrno(error), dosName);
}

int openHost(const std::string& dosName, int flags) {
    const std::string hostPath = hostPathForDosName(dosName);
    int descriptor;
    do {
        descriptor = ::open(hostPath.c_str(), flags | O_CLOEXEC, kNewFileMode);
    } while (descriptor < 0 && errno == EINTR);
    if (descriptor < 0)
        failFromErrno(errno, dosName);
    return descriptor;
}

// Writes all bytes at an offset; false with errno set on failure.
bool writeAllAt(int descriptor, const uint8_t* bytes, std::size_t count, off_t offset) {
    while (count > 0) {
        ssize_t written = ::pwrite(descriptor, bytes, count, offset);
        if (written < 0) {
            if (errno == EINTR)
                continue;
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

// Reads up to count bytes at an offset, stopping at the end of the file;
// the number read, or -1 with errno set.
ssize_t readUpTo(int descriptor, uint8_t* bytes, std::size_t count, off_t offset) {
    std::size_t total = 0;
    while (total < count) {
        ssize_t got = ::pread(descriptor, bytes + total, count - total, offset + static_cast<off_t>(total));
        if (got < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (got == 0)
            break;
        total += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(total);
}

off_t recordOffset(int64_t recordNumber, const std::string& dosName) {
    if (recordNumber < 1)
        platformFailure(FailureKind::Other, dosName + ": record " + std::to_string(recordNumber));
    return static_cast<off_t>((recordNumber - 1) * kRecordBytes);
}

void syncDirectory(const std::string& hostDirectory, const std::string& dosName) {
    int descriptor = ::open(hostDirectory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0)
        failFromErrno(errno, dosName);
    // Some file systems cannot sync a directory (EINVAL); the rename stands.
    if (::fsync(descriptor) != 0 && errno != EINVAL && errno != ENOTSUP) {
        int error = errno;
        ::close(descriptor);
        failFromErrno(error, dosName);
    }
    ::close(descriptor);
}

std::string directoryOf(const std::string& hostPath) {
    auto slash = hostPath.find_last_of('/');
    if (slash == std::string::npos)
        return ".";
    if (slash == 0)
        return "/";
    return hostPath.substr(0, slash);
}

}  // namespace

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
        case EISDIR:
        case ETXTBSY:
        case EBUSY:
            return FailureKind::PermissionDenied;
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
            ::close(descriptor_);
        descriptor_ = std::exchange(other.descriptor_, -1);
        dosName_ = std::move(other.dosName_);
    }
    return *this;
}

DosFile::~DosFile() {
    if (descriptor_ >= 0)
        ::close(descriptor_);
}

DosFile openRecordFile(const std::string& dosName) {
    return DosFile(openHost(dosName, O_RDWR | O_CREAT), dosName);
}

DosFile openForReading(const std::string& dosName) {
    return DosFile(openHost(dosName, O_RDONLY), dosName);
}

DosFile openByteFile(const std::string& dosName) {
    return DosFile(openHost(dosName, O_RDWR | O_CREAT), dosName);
}

RecordBytes readRecord(DosFile& file, int64_t recordNumber) {
    RecordBytes record{};
    if (readUpTo(file.descriptor(), record.data(), record.size(), recordOffset(recordNumber, file.dosName())) < 0)
        failFromErrno(errno, file.dosName());
    return record;
}

std::string readBytesAt(DosFile& file, int64_t offset, std::size_t count) {
    std::string bytes(count, '\0');
    ssize_t got =
        readUpTo(file.descriptor(), reinterpret_cast<uint8_t*>(bytes.data()), count, static_cast<off_t>(offset));
    if (got < 0)
        failFromErrno(errno, file.dosName());
    bytes.resize(static_cast<std::size_t>(got));
    return bytes;
}

void writeRecord(DosFile& file, int64_t recordNumber, const RecordBytes& record) {
    if (!writeAllAt(file.descriptor(), record.data(), record.size(), recordOffset(recordNumber, file.dosName())))
        failFromErrno(errno, file.dosName());
}

int64_t dosFileLength(DosFile& file) {
    struct stat info {};
    if (::fstat(file.descriptor(), &info) != 0)
        failFromErrno(errno, file.dosName());
    return static_cast<int64_t>(info.st_size);
}

void writeBytesAtStart(DosFile& file, std::string_view bytes) {
    if (!writeAllAt(file.descriptor(), reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0))
        failFromErrno(errno, file.dosName());
}

void closeDosFile(DosFile& file) {
    if (!file.isOpen())
        return;
    const std::string dosName = file.dosName();
    // A failing close can be the first report of a lost write.
    if (::close(file.release()) != 0 && errno != EINTR)
        failFromErrno(errno, dosName);
}

void deleteDosFile(const std::string& dosName) {
    const std::string hostPath = hostPathForDosName(dosName);
    if (::unlink(hostPath.c_str()) != 0)
        failFromErrno(errno, dosName);
}

void replaceFileAtomically(const std::string& dosName, std::string_view bytes) {
    replaceHostFileAtomically(hostPathForDosName(dosName), dosName, bytes);
}

void replaceHostFileAtomically(const std::string& hostPathOfName, const std::string& dosName, std::string_view bytes) {
    std::string hostPath = hostPathOfName;

    // Replace the file a symbolic link points at, not the link itself.
    mode_t mode = 0;
    bool oldExists = false;
    struct stat info {};
    if (::lstat(hostPath.c_str(), &info) == 0 && S_ISLNK(info.st_mode)) {
        char* target = ::realpath(hostPath.c_str(), nullptr);
        if (target != nullptr) {
            hostPath = target;
            std::free(target);
        }
    }
    if (::stat(hostPath.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode))
            platformFailure(FailureKind::PermissionDenied, dosName);
        // A file with no write permission is read-only for DOS, even to root.
        if ((info.st_mode & 0222) == 0)
            platformFailure(FailureKind::PermissionDenied, dosName);
        oldExists = true;
        mode = info.st_mode & 07777;
    } else if (errno != ENOENT) {
        failFromErrno(errno, dosName);
    }

    const std::string directory = directoryOf(hostPath);
    std::string base = hostPath.substr(hostPath.find_last_of('/') + 1);
    std::string temporary = directory + "/." + base.substr(0, 200) + ".XXXXXX";
    std::vector<char> pattern(temporary.begin(), temporary.end());
    pattern.push_back('\0');
    int descriptor = ::mkostemp(pattern.data(), O_CLOEXEC);
    if (descriptor < 0)
        failFromErrno(errno, dosName);
    temporary = pattern.data();

    auto abandon = [&](int error) {
        ::close(descriptor);
        ::unlink(temporary.c_str());
        failFromErrno(error, dosName);
    };
    if (!oldExists) {
        mode_t mask = ::umask(0);
        ::umask(mask);
        mode = kNewFileMode & ~mask;
    }
    if (!writeAllAt(descriptor, reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), 0))
        abandon(errno);
    if (::fsync(descriptor) != 0)
        abandon(errno);
    std::vector<uint8_t> readBack(bytes.size() + 1);
    ssize_t got = readUpTo(descriptor, readBack.data(), readBack.size(), 0);
    if (got < 0)
        abandon(errno);
    if (static_cast<std::size_t>(got) != bytes.size() || std::memcmp(readBack.data(), bytes.data(), bytes.size()) != 0)
        abandon(EIO);
    if (::fchmod(descriptor, mode) != 0)
        abandon(errno);
    if (::close(descriptor) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        failFromErrno(error, dosName);
    }
    if (::rename(temporary.c_str(), hostPath.c_str()) != 0) {
        int error = errno;
        ::unlink(temporary.c_str());
        failFromErrno(error, dosName);
    }
    syncDirectory(directory, dosName);
}
