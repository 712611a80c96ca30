// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The DOS file services of both programs, on host files: files of 32-byte
// records, byte files, length, delete, and a whole-file replace that never
// leaves a half-written file. Names are DOS names (see dos_paths.h). Every
// failure raises PlatformFailure with the kind DOS would report. The host
// calls themselves are made through host_file_calls.h.

#include <array>
#include <cstdint>
#include <functional>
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

// Every open refuses at once, without waiting, a name that leads to
// anything but a file: a directory, a FIFO, a device or a socket (IsDirectory,
// IsFifo, IsDevice, IsSocket).

// Opens for 32-byte record access (read and write), creating a missing file.
DosFile openRecordFile(const std::string& dosName);

// Record k (from 1) starts at byte 32 * (k - 1); bytes beyond the end of the
// file read as 0.
RecordBytes readRecord(DosFile& file, int64_t recordNumber);
void writeRecord(DosFile& file, int64_t recordNumber, const RecordBytes& record);

// Up to count bytes from an offset; fewer where the file ends.
std::string readBytesAt(DosFile& file, int64_t offset, std::size_t count);
// The same into the caller's buffer, for reading a file a piece at a time;
// returns the number of bytes read.
std::size_t readBytesInto(DosFile& file, int64_t offset, uint8_t* bytes, std::size_t count);

// The file's length in bytes.
int64_t dosFileLength(DosFile& file);

// Opens for reading only; a missing file is FileNotFound.
DosFile openForReading(const std::string& dosName);

// The same for a host file already found for a DOS name (locateDosName);
// failures name dosName.
DosFile openHostForReading(const std::string& hostPath, const std::string& dosName);

// Opens for byte access (read and write), creating a missing file.
DosFile openByteFile(const std::string& dosName);

// Writes the bytes at offset 0 in one piece.
void writeBytesAtStart(DosFile& file, std::string_view bytes);

void closeDosFile(DosFile& file);
void deleteDosFile(const std::string& dosName);

// How much a whole-file replace does to be sure of the new bytes.
enum class WriteCare {
    // A file that is made again in a moment (a MIDI file from its score):
    // no sync, no reading back.
    Quick,
    // A file that may be the user's only copy (a score): the new bytes are
    // synced and read back before they replace the old ones, and the
    // directory is synced after.
    Durable,
};

// Replaces the whole file (or creates it) with the bytes. The new bytes go to
// a temporary file in the same directory that takes the old file's name in
// one step (renamed over it, or for a Quick file the two names swapped and
// the old file removed); any failure leaves the old file as it was and no
// temporary behind. The old file is replaced only when this user may write
// it, and one with no write permission at all is read-only as on DOS, even
// to root (PermissionDenied); the new file keeps the old one's owner, group
// and permission bits wherever the user may set them. Where the directory
// takes no new file but the old file is writable, the file is rewritten in
// place and synced, and any failure puts its old bytes back. A symbolic link
// is followed: the file it points at is replaced.
void replaceHostFile(const std::string& hostPath, const std::string& dosName, std::string_view bytes, WriteCare care);

// The bytes of a file made again in a moment (WriteCare::Quick), handed over
// piece by piece so that a long one is never held whole: chunks calls put for
// each piece in turn. The file is replaced as replaceHostFile replaces it; a
// failure while the pieces come, put's own or one chunks raises, leaves the
// old file as it was and no temporary behind.
using ByteChunks = std::function<void(const std::function<void(std::string_view)>& put)>;
void streamHostFile(const std::string& hostPath, const std::string& dosName, const ByteChunks& chunks);

// The same for a DOS name, whose last component is matched by host name only
// (NameMatch::HostNameOnly): an alias never leads a new file onto another.
void replaceDosFile(const std::string& dosName, std::string_view bytes, WriteCare care);

// The failure DOS would report for a host errno.
FailureKind failureKindForErrno(int error);
// Raises that failure for the name, keeping the errno for the system's words.
[[noreturn]] void failFromErrno(int error, const std::string& name);
