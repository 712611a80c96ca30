#pragma once
// DOS names onto host paths: "\" separates, a name without a drive is
// relative to the current directory, C: is the host root, A: and B: are
// floppy drives with no disk, other letters are invalid drives. Existing
// components are matched ignoring case; a host name that is not a valid 8.3
// name is known by a stable short alias (BASENA~1.CTV style) that opens the
// same file. A new file keeps the name as the program wrote it.

#include <string>

// The host path for a DOS name. Raises PlatformFailure: BadFileName for an
// empty or malformed name, DiskNotReady for A: and B:, PathNotFound for an
// invalid drive or a missing directory. The last component need not exist.
std::string hostPathForDosName(const std::string& dosName);

// The current drive, 0 for A; always C (2).
int currentDosDrive();
