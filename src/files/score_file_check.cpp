#include "files/score_file_check.h"

#include "files/score_records.h"
#include "platform/dos_files.h"

std::string damagedScoreReason(const std::string& path) {
    DosFile file = openForReading(path);
    const int64_t last = lastElementIndexForLength(dosFileLength(file));
    std::string reason;
    if (last < 0) {
        reason = "nessun record";
    } else if (last + 1 > kMaxScoreElements) {
        reason = "oltre 4001 record";
    } else if (decodeRecordNote(readRecord(file, 1)).value <= 0) {
        reason = "tempo non valido";
    }
    closeDosFile(file);
    return reason;
}
