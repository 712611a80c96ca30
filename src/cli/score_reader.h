// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one reader of scores for every converter: a file, standard input or a
// FIFO, read by the record rules the editor shares (elements 0..n, n from
// the length, the header first).

#include <string>
#include <vector>

#include "cli/job_files.h"
#include "core/note.h"

struct ConverterScore {
    std::vector<Note> elements;  // 0..n, the header first; n at most 4000
    // What the score is known by: its file's own base name ("Green Sleeves"
    // for "Green Sleeves.ctv"); a stream carries none.
    std::string name;
};

// Refuses, as "NAME: reason", what cannot be read and a file that holds no
// score: no header record, or more records than a score has room for.
ConverterScore readConverterScore(const JobInput& input);
