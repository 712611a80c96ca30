// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// DOS names onto host paths: "\" separates, a name without a drive is
// relative to the current directory, C: is the host root, A: and B: are
// floppy drives with no disk, other letters are invalid drives. Existing
// components are matched ignoring case; a host name that is not a valid 8.3
// name is known by a stable short alias (BASENA~1.CTV style) that opens the
// same file. A new file keeps the name as the program wrote it.

#include <string>
#include <vector>

// One entry of a host directory as DOS sees it.
struct DosDirectoryEntry {
    std::string shortName;  // the 8.3 name DOS shows, upper case, e.g. "SONG.CTV" or "BASENA~1.CTV"
    std::string hostName;   // the entry's name on the host
    std::string hostPath;   // hostDirectory + "/" + hostName
    bool isDirectory = false;
    // The short name's extension is the host name's own (upper-cased), not
    // one cut or cleaned from a longer one: "tune.ctv1" shows as TUNE~1.CTV
    // but is no ".CTV" file.
    bool ownExtension = true;
};

// How the last component of a name is looked for.
enum class NameMatch {
    // The short name first (what a listing shows opens that file), then the
    // host name exactly, then ignoring case: for files to read.
    ShortNameFirst,
    // The host name only, exactly and then ignoring case, never an alias:
    // for files to write, so that a new name never replaces the file whose
    // alias it happens to be.
    HostNameOnly,
};

// Where a DOS name leads: its directory on the host, read once, and the entry
// the last component names there, if any.
struct DosNameOnHost {
    std::string hostDirectory;
    std::vector<DosDirectoryEntry> entries;  // the directory's listing
    std::string lastComponent;               // as the name gave it
    int found = -1;                          // index into entries; -1 for a name not there yet

    // The entry's host path, or where a new file of that name goes.
    std::string hostPath() const;
};

// Resolves a DOS name, listing each directory on the way once. Raises
// PlatformFailure: BadFileName for an empty or malformed name, DiskNotReady
// for A: and B:, PathNotFound for an invalid drive or a missing directory.
// The last component need not exist.
DosNameOnHost locateDosName(const std::string& dosName, NameMatch match);

// The host path for a DOS name, its last component matched ShortNameFirst.
std::string hostPathForDosName(const std::string& dosName);

// The entry of a listing whose host name is the given one, exactly or else
// ignoring the case of a..z; -1 when none.
int findHostName(const std::vector<DosDirectoryEntry>& entries, const std::string& hostName);

// A host name with its extension (after the last dot) replaced, each letter
// of the new one in the case of the old one's letter at its place:
// "canción.ctv" and "MID" give "canción.mid", "SONG.CTV" gives "SONG.MID".
std::string withHostExtension(const std::string& hostName, const std::string& extension);

// A typed DOS path as DOS takes it: each component's base cut to 8
// characters and its extension to 3 ("ABCDEFGHIJ" is ABCDEFGH, "TUNES2024\X"
// is TUNES202\X); the drive, "\", "." and ".." stay as they are.
std::string cutToShortComponents(const std::string& dosName);

// The current drive, 0 for A; always C (2).
int currentDosDrive();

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
