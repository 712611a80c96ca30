// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The box that tells the user a file could not be saved or loaded, in the
// style of the other dialogs; a key or a click closes it.

#include <string>

#include "platform/platform_failure.h"

// The failure in a few Italian words, e.g. "disco pieno".
std::string failureReason(FailureKind kind);

// White on blue frame over the save dialog, the headline and the reason in
// light grey, then waits for a key or a click (never a mouse movement).
void showFailureBox(const std::string& headline, const std::string& reason);
