// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/score_file_check.h"

#include "files/score_records.h"

// The index is tested before the header, as a file without records gives no header; index 4000
// still passes.
std::string damagedScoreReason(int64_t lastIndex, const Note& header) {
    if (lastIndex < 0) {
        return "nessun record";
    }
    if (lastIndex + 1 > kMaxScoreElements) {
        return "oltre 4001 record";
    }
    if (header.value <= 0) {
        return "tempo non valido";
    }
    return {};
}
