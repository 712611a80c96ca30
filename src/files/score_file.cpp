#include "files/score_file.h"

#include <algorithm>
#include <span>

#include "files/score_records.h"
#include "platform/dos_files.h"
#include "platform/new_host_file.h"

namespace {

std::string scoreImage(const Score& from) {
    const size_t elements = static_cast<size_t>(std::clamp<int>(from.noteCount, 0, kMaxNotes)) + 1;
    return encodeScoreImage(std::span<const Note>(from.notes.data(), elements),
                            std::span<const std::string>(from.texts.data(), elements));
}

}  // namespace

// One piece, through a temporary file: a failure half-way never costs the
// earlier file.
void writeScoreFile(const Score& from, const std::string& path) {
    replaceFileAtomically(path, scoreImage(from));
}

void writeScoreFileToHost(const Score& from, const std::string& hostPath, const std::string& path) {
    replaceHostFileAtomically(hostPath, path, scoreImage(from));
}

bool writeNewScoreFile(const Score& from, const std::string& hostPath) {
    return createNewHostFile(hostPath, scoreImage(from));
}

int readScoreFile(const std::string& path, Score& into, int64_t* lastInFile) {
    const int64_t last = readScoreRecords(path, into.notes, into.texts);
    if (lastInFile != nullptr) {
        *lastInFile = last;
    }
    return static_cast<int>(std::min<int64_t>(last, kMaxNotes));
}
