// SPDX-License-Identifier: GPL-3.0-or-later
#include "view/status_line.h"

#include <array>

#include "core/score_model.h"
#include "platform/raster_surface.h"
#include "play/playback.h"
#include "ui/text_output.h"

namespace {
// Formats a note, the edit mode and the tempo into fixed-width texts, then writes them at fixed
// columns of one row. The row is not cleared first, so each text must keep its width to cover the
// one before it. Building the texts is separate from drawing and only reads the shared editor and
// score state.
constexpr int kNameLength = 6;
constexpr int kTempoLength = 4;
constexpr int kFrequencyLength = 9;
constexpr int kInsertBackground = 4;
constexpr int kOverwriteBackground = 2;
constexpr int kModeForeground = 15;
constexpr int kFieldForeground = 7;
constexpr int kFieldBackground = 0;

constexpr std::array<const char*, 7> kDegreeNames{"DO", "RE", "MI", "FA", "SOL", "LA", "SI"};

// A number with its sign place in front: a blank for zero and above.
std::string signedNumberText(int number) {
    return number < 0 ? std::to_string(number) : " " + std::to_string(number);
}

std::string cutOrPad(std::string text, int length) {
    // Works both ways: short text gains blanks, long text loses its end.
    text.resize(static_cast<std::size_t>(length), ' ');
    return text;
}

std::string accidentalSuffix(int accidental) {
    switch (accidental) {
        case 1:
            return " #";
        case 3:
            return " b";
        case 4:
            return " bb";
        default:  // none, natural and unknown codes
            return "";
    }
}
}  // namespace

std::string noteName(const Note& note) {
    if (note.rest != 0 || note.step == 0) {
        return std::string(kNameLength, ' ');
    }
    // A damaged negative step still names a degree: count down from DO.
    const int degree = ((note.step - 1) % 7 + 7) % 7;
    // Step 5 gives degree 4, SOL; with accidental 4 the name is "SOL bb", which fills the 6 cells
    // exactly.
    const std::string name = kDegreeNames[static_cast<std::size_t>(degree)] + accidentalSuffix(note.accidental);
    return cutOrPad(name, kNameLength);
}

StatusLineFields statusLineFields(const Note& note) {
    const int frequency = noteFrequency(note);
    std::string octave = "  ";
    std::string frequencyText(kFrequencyLength, ' ');
    // A frequency of 0 keeps the blanks set above, which wipe the previous note's values.
    if (frequency != 0) {
        // Seven steps make an octave: steps 1 to 7 give 2, step 8 gives 3.
        octave = signedNumberText((note.step - 1) / 7 + 2);
        // Octave 10 (only from a damaged file) would spill past its two
        // cells and leave a stray digit; keep the field its width.
        if (octave.size() > 2) {
            octave = octave.substr(octave.size() - 2);
        }
        // The blanks after Hz make up for short numbers: 440 becomes " 440 Hz" and two blanks, 9
        // cells in all.
        frequencyText = cutOrPad(signedNumberText(frequency) + " Hz   ", kFrequencyLength);
    }
    StatusLineFields fields;
    // Both texts are 14 characters long, so either one fully covers the other.
    fields.mode = editor.insertMode ? " INSERIMENTO  " : "SOVRASCRITTURA";
    fields.note = "Nota: " + noteName(note);
    fields.octave = "Ottava:" + octave;
    // 60 becomes " 60 " and 120 becomes " 120", both 4 cells.
    fields.tempo = "Tempo:" + cutOrPad(signedNumberText(score.tempo) + "  ", kTempoLength);
    fields.frequency = "Frequenza:" + frequencyText;
    return fields;
}

void drawStatusLine(const Note& note) {
    const StatusLineFields fields = statusLineFields(note);
    moveTextCursor(kStatusRow, 1);
    setColours(kModeForeground, editor.insertMode ? kInsertBackground : kOverwriteBackground);
    printColoured(fields.mode);

    // Only the mode text has the coloured background, so the pair is changed before the other
    // fields.
    setColours(kFieldForeground, kFieldBackground);
    moveTextCursor(kStatusRow, 16);
    printColoured(fields.note);
    moveTextCursor(kStatusRow, 29);
    printColoured(fields.octave);
    moveTextCursor(kStatusRow, 40);
    printColoured(fields.tempo);
    moveTextCursor(kStatusRow, 52);
    printColoured(fields.frequency);
}
