#pragma once
// The DOS file services of both programs, on host files: files of 32-byte
// records, byte files, length, delete, and a whole-file replace that never
// leaves a half-written file. Names are DOS names (see dos_paths.h). Every
// failure raises PlatformFailure with the kind DOS would report.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include "platform/platform_failure.h"

constexpr int kRecordBytes = 32;
using RecordBytes = std::array<uint8_t, kRecordBytes>;

// An open file. Closing is explicit (closeDosFile); one still open when it
// goes out of scope is closed then, so a failure leaks no descriptor.
class DosFile {
public:
    DosFile() = default;
    DosFile(int descriptor, std::string dosName) : descriptor_(descriptor), dosName_(std::move(dosName)) {}
    DosFile(DosFile&& other) noexcept;
    DosFile& operator=(DosFile&& other) noexcept;
    DosFile(const DosFile&) = delete;
    DosFile& operator=(const DosFile&) = delete;
    ~DosFile();

    int descriptor() const { return descriptor_; }
    const std::string& dosName() const { return dosName_; }
    bool isOpen() const { return descriptor_ >= 0; }
    int release() { return std::exchange(descriptor_, -1); }  // the caller closes it

private:
    int descriptor_ = -1;
    std::string dosName_;
};

// Opens for 32-byte record access (read and write), creating a missing file.
DosFile openRecordFile(const std::string& dosName);

// Record k (from 1) starts at byte 32 * (k - 1); bytes beyond the end of the
// file read as 0.
RecordBytes readRecord(DosFile& file, int64_t recordNumber);
void writeRecord(DosFile& file, int64_t recordNumber, const RecordBytes& record);

// Up to count bytes from an offset; fewer where the file ends.
std::string readBytesAt(DosFile& file, int64_t offset, std::size_t count);

// The file's length in bytes.
int64_t dosFileLength(DosFile& file);

// Opens for reading only; a missing file is FileNotFound.
DosFile openForReading(const std::string& dosName);

// Opens for byte access (read and write), creating a missing file.
DosFile openByteFile(const std::string& dosName);

// Writes the bytes at offset 0 in one piece.
void writeBytesAtStart(DosFile& file, std::string_view bytes);

void closeDosFile(DosFile& file);
void deleteDosFile(const std::string& dosName);

// Replaces the whole file (or creates it) with the bytes: they go to a
// temporary file in the same directory, which is synced, read back and
// compared, then renamed over the old file, and the directory is synced. The
// old file's permission bits are kept; a read-only old file is refused
// (PermissionDenied) as DOS refuses to write it. Any failure before the rename
// leaves the old file as it was and no temporary file behind.
void replaceFileAtomically(const std::string& dosName, std::string_view bytes);

// The same for a host file already found for a DOS name (hostPathForDosName);
// failures name dosName.
void replaceHostFileAtomically(const std::string& hostPath, const std::string& dosName, std::string_view bytes);

// The failure DOS would report for a host errno.
FailureKind failureKindForErrno(int error);
