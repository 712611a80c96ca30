// SPDX-License-Identifier: GPL-3.0-or-later
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/dos_paths.h"
#include "platform/dos_search_pattern.h"
#include "platform/dos_services.h"
#include "platform/host_paths.h"
#include "platform/platform_failure.h"
#include "platform/real_mode_memory.h"

// The drive and directory-search services of DOS on the host file system.
// C: is the host root and the current drive; A: and B: are floppy drives
// that never hold a disk; every other letter is an invalid drive. A search
// lists the directory once, at find first, under the DOS short names that
// opening the same names would use.

namespace {

constexpr int kDriveA = 1;
constexpr int kDriveB = 2;
constexpr int kDriveC = 3;

// DOS error codes in AX.
constexpr uint16_t kPathNotFound = 0x03;
constexpr uint16_t kInvalidDrive = 0x0F;
constexpr uint16_t kNoMoreFiles = 0x12;
constexpr uint16_t kDriveNotReady = 0x15;

constexpr uint8_t kReadOnly = 0x01;
constexpr uint8_t kHidden = 0x02;
constexpr uint8_t kSystem = 0x04;
constexpr uint8_t kDirectory = 0x10;
constexpr uint8_t kArchive = 0x20;

// The find data block: search state (ours) in the first 21 bytes, then what
// the program reads.
constexpr uint16_t kStateIndexOffset = 0x0D;   // word: the next entry of the search
constexpr uint16_t kStateSearchOffset = 0x11;  // double word: which search this block belongs to
constexpr uint16_t kAttributeOffset = 0x15;
constexpr uint16_t kTimeOffset = 0x16;
constexpr uint16_t kDateOffset = 0x18;
constexpr uint16_t kSizeOffset = 0x1A;
constexpr uint16_t kNameOffset = 0x1E;
constexpr uint16_t kNameBytes = 13;
constexpr size_t kMaxPatternLength = 127;

struct FoundEntry {
    std::string shortName;
    std::string hostPath;  // empty for "." and ".."
    bool isDirectory = false;
};

struct Search {
    uint32_t id = 0;
    uint16_t mask = 0;
    std::string directory;
    std::vector<FoundEntry> entries;
};

// The program's default transfer area, where DOS puts it: offset 80h.
uint16_t transferSegment = kDataSegment;
uint16_t transferOffset = 0x0080;
Search search;
uint32_t lastSearchId = 0;

uint16_t at(uint16_t offset) {
    return static_cast<uint16_t>(transferOffset + offset);
}

void fail(SegmentRegisters& r, uint16_t code) {
    r.ax = code;
    r.setCarry(true);
}

// The drive a DOS name starts with, 1 for A; the current drive without one.
int driveOfName(const std::string& name) {
    if (name.size() >= 2 && name[1] == ':') {
        const char letter = upperAscii(name[0]);
        return (letter >= 'A' && letter <= 'Z') ? letter - 'A' + 1 : 0;
    }
    return currentDosDrive() + 1;
}

// DOS keeps the date in 7 bits of years from 1980.
void packTimestamp(time_t seconds, uint16_t& time, uint16_t& date) {
    std::tm local{};
    localtime_r(&seconds, &local);
    int year = local.tm_year + 1900;
    if (year < 1980) {
        local = std::tm{};
        local.tm_mon = 0;
        local.tm_mday = 1;
        year = 1980;
    } else if (year > 2107) {
        local = std::tm{};
        local.tm_mon = 11;
        local.tm_mday = 31;
        local.tm_hour = 23;
        local.tm_min = 59;
        local.tm_sec = 58;
        year = 2107;
    }
    time = static_cast<uint16_t>((local.tm_hour << 11) | (local.tm_min << 5) | (local.tm_sec / 2));
    date = static_cast<uint16_t>(((year - 1980) << 9) | ((local.tm_mon + 1) << 5) | local.tm_mday);
}

bool writable(const struct stat& info) {
    if (info.st_uid == ::geteuid()) {
        return (info.st_mode & S_IWUSR) != 0;
    }
    if (info.st_gid == ::getegid()) {
        return (info.st_mode & S_IWGRP) != 0;
    }
    return (info.st_mode & S_IWOTH) != 0;
}

uint8_t attributeOf(const std::string& hostName, const struct stat& info) {
    uint8_t attribute = 0;
    if (S_ISDIR(info.st_mode)) {
        attribute = kDirectory;
    } else if (!writable(info)) {
        attribute = kReadOnly;
    }
    if (!hostName.empty() && hostName[0] == '.') {
        attribute |= kHidden;
    }
    return attribute == 0 ? kArchive : attribute;
}

// Normal files always match; hidden, system and directory entries only
// when the mask asks for them.
bool maskAdmits(uint8_t attribute, uint16_t mask) {
    const uint8_t special = attribute & (kHidden | kSystem | kDirectory);
    return (special & ~mask) == 0;
}

// Fills the find data block from the next entry that still exists and the
// mask admits; false when the search is over.
bool fillNextEntry(uint16_t index) {
    while (index < search.entries.size()) {
        const FoundEntry& entry = search.entries[index];
        ++index;
        struct stat info {};
        const std::string& statPath = entry.hostPath.empty() ? search.directory : entry.hostPath;
        if (::stat(statPath.c_str(), &info) != 0) {
            continue;  // gone since find first
        }
        // DOS has only files and directories: a FIFO, a device or a socket
        // is no entry of its, and opening one could wait for ever.
        if (!S_ISREG(info.st_mode) && !S_ISDIR(info.st_mode)) {
            continue;
        }
        const std::string hostName = hostFileName(entry.hostPath);
        const uint8_t attribute = entry.hostPath.empty() ? kDirectory : attributeOf(hostName, info);
        if (!maskAdmits(attribute, search.mask)) {
            continue;
        }
        uint16_t time = 0;
        uint16_t date = 0;
        packTimestamp(info.st_mtime, time, date);
        const uint32_t size =
            S_ISDIR(info.st_mode) ? 0 : static_cast<uint32_t>(std::min<off_t>(info.st_size, 0xFFFFFFFF));

        pokeWord(transferSegment, at(kStateIndexOffset), index);
        pokeDoubleWord(transferSegment, at(kStateSearchOffset), search.id);
        pokeByte(transferSegment, at(kAttributeOffset), attribute);
        pokeWord(transferSegment, at(kTimeOffset), time);
        pokeWord(transferSegment, at(kDateOffset), date);
        pokeDoubleWord(transferSegment, at(kSizeOffset), size);
        for (uint16_t i = 0; i < kNameBytes; ++i) {
            pokeByte(transferSegment, static_cast<uint16_t>(at(kNameOffset) + i), 0);
        }
        pokeString(transferSegment, at(kNameOffset), entry.shortName.substr(0, kNameBytes - 1));
        return true;
    }
    return false;
}

// The host directory of a search pattern's directory part, or an error code.
uint16_t resolveDirectory(const std::string& pattern, std::string& directory, std::string& namePattern) {
    const int drive = driveOfName(pattern);
    if (drive == kDriveA || drive == kDriveB) {
        return kDriveNotReady;  // no disk, and nothing to ask the user
    }
    if (drive != kDriveC) {
        return kInvalidDrive;
    }
    const bool hasDrive = pattern.size() >= 2 && pattern[1] == ':';
    const std::string path = hasDrive ? pattern.substr(2) : pattern;
    const size_t split = path.find_last_of("\\/");
    namePattern = split == std::string::npos ? path : path.substr(split + 1);
    const std::string directoryPart = split == std::string::npos ? std::string() : path.substr(0, split);
    try {
        if (split == std::string::npos) {
            directory = hostWorkingDirectory();
            if (directory.empty()) {
                return kPathNotFound;
            }
        } else if (directoryPart.empty()) {
            directory = std::string(1, '/');  // the root of C:
        } else {
            std::string dosDirectory = hasDrive ? pattern.substr(0, 2) : std::string();
            dosDirectory.append(directoryPart);
            directory = hostPathForDosName(dosDirectory);
        }
    } catch (const PlatformFailure&) {
        return kPathNotFound;
    }
    struct stat info {};
    if (::stat(directory.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) {
        return kPathNotFound;
    }
    return 0;
}

}  // namespace

// AH=19h.
void dosCurrentDrive(SegmentRegisters& r) {
    r.setAl(static_cast<uint8_t>(currentDosDrive()));
}

// AH=1Ah.
void dosSetTransferArea(SegmentRegisters& r) {
    transferSegment = r.ds;
    transferOffset = r.dx;
}

// AH=36h: DL = drive (0 the current one, 1 for A). AX sectors per cluster,
// BX free clusters, CX bytes per sector, DX clusters; AX = FFFFh for a drive
// that cannot be used. Sizes are capped at 2 GB as DOS reports them.
void dosDriveSpace(SegmentRegisters& r) {
    const int drive = r.dl() == 0 ? currentDosDrive() + 1 : r.dl();
    struct statvfs info {};
    if (drive != kDriveC || ::statvfs("/", &info) != 0) {
        r.ax = 0xFFFF;
        return;
    }
    constexpr uint64_t kBytesPerSector = 512;
    constexpr uint64_t kMaxClusters = 0xFFFF;
    const uint64_t blockBytes = info.f_frsize != 0 ? info.f_frsize : info.f_bsize;
    const uint64_t totalBytes = static_cast<uint64_t>(info.f_blocks) * blockBytes;
    const uint64_t freeBytes = static_cast<uint64_t>(info.f_bavail) * blockBytes;
    uint64_t sectorsPerCluster = 1;
    while (sectorsPerCluster < 64 && totalBytes / (sectorsPerCluster * kBytesPerSector) > kMaxClusters) {
        sectorsPerCluster *= 2;
    }
    const uint64_t clusterBytes = sectorsPerCluster * kBytesPerSector;
    r.ax = static_cast<uint16_t>(sectorsPerCluster);
    r.bx = static_cast<uint16_t>(std::min(freeBytes / clusterBytes, kMaxClusters));
    r.cx = static_cast<uint16_t>(kBytesPerSector);
    r.dx = static_cast<uint16_t>(std::clamp<uint64_t>(totalBytes / clusterBytes, 1, kMaxClusters));
}

// AH=4Eh: CX = attribute mask, DS:DX = the pattern ending in a zero byte.
void dosFindFirst(SegmentRegisters& r) {
    const std::string pattern = peekString(r.ds, r.dx, kMaxPatternLength);
    std::string directory;
    std::string namePattern;
    if (const uint16_t error = resolveDirectory(pattern, directory, namePattern); error != 0) {
        fail(r, error);
        return;
    }
    search = Search{};
    search.id = ++lastSearchId;
    search.mask = r.cx;
    search.directory = directory;
    // Like DOS, every directory but the root begins with "." and "..".
    if (directory != "/") {
        for (const char* dots : {".", ".."}) {
            if (matchesDosPattern(namePattern, dots)) {
                search.entries.push_back(FoundEntry{dots, {}, true});
            }
        }
    }
    try {
        // An alias whose extension was cut from a longer one (TUNE~1.CTV for
        // tune.ctv1) answers only a pattern that takes any extension: a
        // search for score files finds the files whose own extension is CTV.
        const bool anyExtension = patternTakesAnyExtension(namePattern);
        for (const DosDirectoryEntry& entry : listDosDirectory(directory)) {
            if (matchesDosPattern(namePattern, entry.shortName) && (entry.ownExtension || anyExtension)) {
                search.entries.push_back(FoundEntry{entry.shortName, entry.hostPath, entry.isDirectory});
            }
        }
    } catch (const PlatformFailure&) {
        fail(r, kPathNotFound);
        return;
    }
    if (!fillNextEntry(0)) {
        fail(r, kNoMoreFiles);
        return;
    }
    r.ax = 0;
    r.setCarry(false);
}

// AH=4Fh: continues the search whose state the transfer area holds.
void dosFindNext(SegmentRegisters& r) {
    const uint32_t id = peekDoubleWord(transferSegment, at(kStateSearchOffset));
    const uint16_t index = peekWord(transferSegment, at(kStateIndexOffset));
    if (id == 0 || id != search.id || !fillNextEntry(index)) {
        fail(r, kNoMoreFiles);
        return;
    }
    r.ax = 0;
    r.setCarry(false);
}

void resetDosSearch() {
    transferSegment = kDataSegment;
    transferOffset = 0x0080;
    search = Search{};
}
