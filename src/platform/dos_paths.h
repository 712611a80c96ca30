#pragma once
// DOS names onto host paths: "\" separates, a name without a drive is
// relative to the current directory, C: is the host root, A: and B: are
// floppy drives with no disk, other letters are invalid drives. Existing
// components are matched ignoring case; a host name that is not a valid 8.3
// name is known by a stable short alias (BASENA~1.CTV style) that opens the
// same file. A new file keeps the name as the program wrote it.

#include <string>
#include <vector>

// The host path for a DOS name. Raises PlatformFailure: BadFileName for an
// empty or malformed name, DiskNotReady for A: and B:, PathNotFound for an
// invalid drive or a missing directory. The last component need not exist.
std::string hostPathForDosName(const std::string& dosName);

// The current drive, 0 for A; always C (2).
int currentDosDrive();

// One entry of a host directory as DOS sees it.
struct DosDirectoryEntry {
    std::string shortName;  // the 8.3 name DOS shows, upper case, e.g. "SONG.CTV" or "BASENA~1.CTV"
    std::string hostName;   // the entry's name on the host
    std::string hostPath;   // hostDirectory + "/" + hostName
    bool isDirectory = false;
};

// The entries of a host directory ("." and ".." left out), sorted by host
// name, each with its DOS short name. Host names that are valid 8.3 names
// keep them (upper-cased); the others, and the later of two names that only
// differ in case, get an alias NAME~N.EXT. The aliases depend only on the
// sorted host names, so a listing and a later open agree. Raises
// PlatformFailure when the directory cannot be read.
std::vector<DosDirectoryEntry> listDosDirectory(const std::string& hostDirectory);

// Whether a name (any case) is a valid DOS 8.3 name: a base of 1..8 and an
// optional extension of 1..3 characters allowed in DOS names.
bool isValidShortName(const std::string& name);
