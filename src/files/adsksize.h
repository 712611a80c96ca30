// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Unit ADSKSIZE: can the drive of a path be used? Asked before every new
// directory search, so that no search starts on an empty floppy drive or a
// drive that does not exist.

#include <cstdint>
#include <string>

// The capacity in bytes of the drive named at the start of path (or of the
// current drive); 0 when the drive cannot be used.
int32_t driveCapacity(const std::string& path);
