// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The melody's way out when nobody can be asked about its changes (a
// termination signal, a lost display, a fatal failure): a copy in a new
// score file that replaces nothing.

#include <string>

// Writes the score to NAME-emergenza-N.CTV beside its own file (NAME being
// that file's name without its extension), or in the current directory when
// it has none (NAME "MELODIA") or its own directory refuses; N is the first
// number from 1 whose name is free. Where neither takes it (read-only,
// removed, full, out of reach), the copy goes to the recovery folder, then
// the home directory, then /tmp, readable by the user alone. Returns the
// host path written; raises PlatformFailure when no copy could be written.
std::string writeEmergencyCopy();

// When the melody is modified, writes the copy and tells its host path on
// stderr (or why no copy could be written). True when a copy was written.
bool rescueModifiedMelody();
