// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file that must not replace anything: created only where no file of that
// name exists (the claim and the creation are one step, so two writers can
// never both take the name), written, and synced to the disk.

#include <sys/types.h>

#include <string>
#include <string_view>

// False, with nothing changed, when a file of that name exists already.
// Other failures raise PlatformFailure naming the host path and leave no
// partial file behind.
// The new file has the permission bits of mode, narrowed by the umask.
bool createNewHostFile(const std::string& hostPath, std::string_view bytes, mode_t mode = 0666);
