// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A score made from a MIDI file: one line of notes and rests from the track
// (or the track and channel asked for) with the most notes, at the file's
// first tempo.

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/note.h"
#include "import/smf_reader.h"

class ImportRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ImportOptions {
    std::optional<int> track;    // 1.., as the file orders them
    std::optional<int> channel;  // 1..16; without it every channel but 10 (percussion)
};

struct ImportedScore {
    std::vector<Note> elements;  // the header (tempo, clef 1), then at most 4,000 notes and rests
    std::vector<std::string> warnings;
};

constexpr int kLowestScoreTempo = 30;
constexpr int kHighestScoreTempo = 250;

// Throws ImportRefused when the track asked for is not in the file.
ImportedScore importScore(const MidiFile& file, const ImportOptions& options);
