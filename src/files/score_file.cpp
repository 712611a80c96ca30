#include "files/score_file.h"

#include <algorithm>
#include <span>

#include "files/score_records.h"
#include "platform/dos_files.h"

void writeScoreFile(const Score& from, const std::string& path) {
    const size_t elements = static_cast<size_t>(std::clamp<int>(from.noteCount, 0, kMaxNotes)) + 1;
    // One piece, through a temporary file: a failure half-way never costs the
    // earlier file.
    replaceFileAtomically(path, encodeScoreImage(std::span<const Note>(from.notes.data(), elements),
                                                 std::span<const std::string>(from.texts.data(), elements)));
}

int readScoreFile(const std::string& path, Score& into) {
    const int64_t last = readScoreRecords(path, into.notes, into.texts);
    return static_cast<int>(std::min<int64_t>(last, kMaxNotes));
}
