// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Locks by which running editors tell each other apart: a lock on an open
// file, which the system lets go when the editor ends however it ends, and
// beside it the host's lock of the file's name, where other editors share
// the files but not their locks (host.h).

#include <string>

// Locks the open file at path, without waiting: false when another editor
// holds it (exclusively, or at all when exclusive is asked for).
bool lockEditorFile(int descriptor, const std::string& path, bool exclusive);
// Lets the lock go and closes the file.
void closeEditorFile(int descriptor, const std::string& path);
