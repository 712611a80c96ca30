/*
 * Reads a score from a host path into notes: the file is opened, checked to be a regular one, its
 * length turned into a record count, and its bytes read into one buffer and decoded record by
 * record. The descriptor belongs to an object that closes it, so a throw on the way leaves nothing
 * open. System errors are worded from errno, so they must be raised directly after the call that
 * failed.
 */
#include "musicxml/score_host_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <stdexcept>

#include "files/score_records.h"
#include "platform/dos_files.h"

namespace {

class OpenFile {
public:
    explicit OpenFile(const std::string& path) : descriptor_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {}
    ~OpenFile() {
        if (descriptor_ >= 0)
            ::close(descriptor_);
    }
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    int descriptor() const { return descriptor_; }

private:
    int descriptor_;
};

// The reason in the words both programs use for files (as ctv2mid does).
[[noreturn]] void failWithErrno() {
    throw std::runtime_error(failureMessage(failureKindForErrno(errno)));
}

}  // namespace

std::vector<Note> readHostScoreFile(const std::string& hostPath, long long& lastInFile) {
    OpenFile file(hostPath);
    if (file.descriptor() < 0)
        failWithErrno();
    struct stat info {};
    if (::fstat(file.descriptor(), &info) != 0)
        failWithErrno();
    // Opening a directory read-only succeeds, so it has to be turned away here.
    if (S_ISDIR(info.st_mode))
        throw std::runtime_error("is a directory");
    if (!S_ISREG(info.st_mode))
        throw std::runtime_error("not a regular file");
    lastInFile = lastElementIndexForLength(info.st_size);
    // One record past a full score is enough to refuse an over-long file.
    const long long count = std::min<long long>(lastInFile, kMaxScoreElements) + 1;
    std::vector<Note> notes;
    // A length without a record gives a negative index, and so no notes.
    if (count <= 0)
        return notes;
    // Bytes of the last record beyond the end of the file read as 0.
    std::string bytes(static_cast<std::size_t>(count) * kRecordBytes, '\0');
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t part =
            ::pread(file.descriptor(), bytes.data() + got, bytes.size() - got, static_cast<off_t>(got));
        // A signal can interrupt the read; got has not moved, so the same range is asked for
        // again.
        if (part < 0) {
            if (errno == EINTR)
                continue;
            failWithErrno();
        }
        // The file may have shrunk since fstat; the rest of the buffer then stays zero.
        if (part == 0)
            break;
        got += static_cast<std::size_t>(part);
    }
    notes.reserve(static_cast<std::size_t>(count));
    for (long long i = 0; i < count; ++i) {
        RecordBytes record{};
        std::memcpy(record.data(), bytes.data() + i * kRecordBytes, kRecordBytes);
        notes.push_back(decodeRecordNote(record));
    }
    return notes;
}
