// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Where the editor keeps what must outlive it: $XDG_STATE_HOME/cantova/
// recovery, or ~/.local/state/cantova/recovery when XDG_STATE_HOME is unset
// or not an absolute path.

#include <string>

// The folder's path; empty when neither variable gives one.
std::string recoveryFolder();

// The folder (or a folder inside it, such as "discarded"), made with its
// parents when missing, readable by the user alone; empty when it cannot be
// made.
std::string madeRecoveryFolder(const std::string& inside = {});
