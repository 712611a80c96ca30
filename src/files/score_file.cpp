// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/score_file.h"

#include <algorithm>
#include <span>

#include "files/score_records.h"
#include "files/stale_temporaries.h"
#include "platform/dos_files.h"
#include "platform/new_host_file.h"

std::string scoreImage(const Score& from) {
    const size_t elements = static_cast<size_t>(std::clamp<int>(from.noteCount, 0, kMaxNotes)) + 1;
    return encodeScoreImage(std::span<const Note>(from.notes.data(), elements),
                            std::span<const std::string>(from.texts.data(), elements));
}

// One piece, through a temporary file: a failure half-way never costs the
// earlier file. A score may be the user's only copy, so it is synced and
// read back before it takes the old file's place.
void writeScoreFile(const Score& from, const std::string& path) {
    replaceDosFile(path, scoreImage(from), WriteCare::Durable);
}

void writeScoreFileToHost(const Score& from, const std::string& hostPath, const std::string& path) {
    removeStaleScoreTemporaries(hostPath.substr(0, hostPath.find_last_of('/') + 1));
    replaceHostFile(hostPath, path, scoreImage(from), WriteCare::Durable);
}

bool writeNewScoreFile(const Score& from, const std::string& hostPath, mode_t mode) {
    return createNewHostFile(hostPath, scoreImage(from), mode);
}

int readScoreFile(const std::string& path, Score& into, int64_t* lastInFile) {
    DosFile file = openForReading(path);
    return readScoreFile(file, into, lastInFile);
}

int readScoreFileFromHost(const std::string& hostPath, const std::string& path, Score& into, int64_t* lastInFile) {
    DosFile file = openHostForReading(hostPath, path);
    return readScoreFile(file, into, lastInFile);
}

int readScoreFile(DosFile& file, Score& into, int64_t* lastInFile) {
    const int64_t last = readScoreRecords(file, into.notes, into.texts);
    if (lastInFile != nullptr) {
        *lastInFile = last;
    }
    return static_cast<int>(std::min<int64_t>(last, kMaxNotes));
}
