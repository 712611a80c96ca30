// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A recovery copy: the melody as a score file's bytes (its header record
// holds the clef and the tempo) with the name it goes by, the host file it
// came from or is saved to, the directory the editor worked in and when the
// copy was made, in one file of the recovery folder.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct RecoveryCopy {
    std::string fileName;   // the DOS name without extension, empty for none
    std::string hostPath;   // empty when the melody has no file yet
    std::string directory;  // the editor's working directory
    int64_t madeAtSeconds = 0;
    std::string image;  // the score file's bytes
};

std::string encodeRecoveryCopy(const RecoveryCopy& copy);
// nullopt for bytes that are no whole copy.
std::optional<RecoveryCopy> decodeRecoveryCopy(std::string_view bytes);

// Writes the bytes to folder/name in one step: a new file beside it, synced,
// renamed over the old one, so an interrupted write leaves the earlier copy
// whole. The file is the user's alone (0600). False when it could not be
// written, with nothing left behind but the earlier copy.
bool writeFileAtomically(const std::string& folder, const std::string& name, std::string_view bytes);

// The whole file; nullopt when it cannot be read.
std::optional<std::string> readWholeFile(const std::string& path);
