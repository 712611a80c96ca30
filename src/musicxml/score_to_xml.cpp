// SPDX-License-Identifier: GPL-3.0-or-later
#include "musicxml/score_to_xml.h"

#include "files/score_records.h"
#include "musicxml/musicxml_document.h"
#include "musicxml/note_length.h"

namespace {

// Step 56 is SI of MusicXML's highest octave, 9.
constexpr int kHighestWrittenStep = 56;

// Records count from 1 with the header as the first, so elements[1], the first note, is reported
// as record 2.
std::string recordName(std::size_t element) {
    return "record " + std::to_string(element + 1);
}

}  // namespace

XmlConversion scoreToXml(std::span<const Note> elements, long long lastInFile, const std::string& title,
                         const LayoutOptions& layout) {
    if (lastInFile < 0 || elements.empty())
        throw ScoreRefused("no header record (the file is shorter than 16 bytes)");
    // lastInFile is an index from 0, so the file has lastInFile + 1 records. It is checked rather
    // than elements.size() because a reader may stop early on an over-long file.
    if (lastInFile >= kMaxScoreElements)
        throw ScoreRefused(std::to_string(lastInFile + 1) + " records, more than the " +
                           std::to_string(kMaxScoreElements) + " of a score");
    XmlConversion result;
    // The header has the layout of a note: its value holds the tempo and its reserved field the
    // clef number.
    const Note& header = elements[0];
    XmlScore score;
    score.title = title;
    score.layout = layout;
    score.tempo = header.value;
    if (score.tempo < 1)
        throw ScoreRefused("tempo " + std::to_string(score.tempo) + " in the header (it must be at least 1)");
    if (const auto sign = clefSign(header.reserved)) {
        score.clef = *sign;
    } else {
        result.warnings.push_back("clef " + std::to_string(header.reserved) +
                                  " in the header is none of the eight; written as the treble clef");
    }

    std::vector<Note> notes;
    notes.reserve(elements.size());
    // Element 0 is the header, so the notes start at 1.
    for (std::size_t i = 1; i < elements.size(); ++i) {
        const Note& note = elements[i];
        // Rests pass with any step. This check comes before the one for length, so a note with a
        // bad step refuses the whole score even if its value would have left it out.
        if (note.rest == 0 && (note.step < 1 || note.step > kHighestWrittenStep))
            throw ScoreRefused(recordName(i) + ": step " + std::to_string(note.step) + " has no written pitch");
        if (noteUnits(note) == 0) {
            result.warnings.push_back(recordName(i) + ": value " + std::to_string(note.value) +
                                      " has no length; left out");
            continue;
        }
        notes.push_back(note);
    }
    score.notes = notes;
    result.document = buildMusicXml(score);
    return result;
}
