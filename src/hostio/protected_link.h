// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The rule of the kernel's protected_symlinks, applied by the programs
// themselves since a system may leave it off: in a sticky, world-writable
// folder such as /tmp, a symbolic link is followed only when it belongs to
// the user or to the folder's owner. Another user's link there is a trap, set
// to make the user's program overwrite a file of the user's own.

#include <string>

// Whether the path's last component is such a link.
bool isTrapLink(const std::string& hostPath);
