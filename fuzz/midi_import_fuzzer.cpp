// SPDX-License-Identifier: GPL-3.0-or-later
// MIDI file bytes through mid2ctv's reader and score building. A file is
// either refused with a message or gives a score the editor could have
// made; ctv2mid's file of that score reads back to a score that ctv2mid
// turns into the same file again.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "convert/build_midi_image.h"
#include "fuzz_scratch.h"
#include "import/import_score.h"
#include "import/smf_reader.h"

namespace {

// Turns the input into a score, checks that score's fields, then converts it to MIDI, reads that
// back and converts again. The two MIDI images must be identical, and the score read back must
// pass the same field checks. Element 0 is the header, whose value field holds the tempo; the
// notes start at element 1.
void checkScore(const ImportedScore& score) {
    fuzzCheck(!score.elements.empty() && score.elements.size() <= 4001, "a score without a header or too long");
    const Note& header = score.elements[0];
    fuzzCheck(
        header.step == 0 && header.dots == 0 && header.accidental == 0 && header.rest == 0 && header.reserved == 1,
        "a header the editor does not write");
    fuzzCheck(header.value >= kLowestScoreTempo && header.value <= kHighestScoreTempo, "a tempo outside 30..250");
    for (std::size_t i = 1; i < score.elements.size(); ++i) {
        const Note& note = score.elements[i];
        fuzzCheck(note.step >= 1 && note.step <= 36, "a step outside DO2..DO7");
        fuzzCheck(note.accidental != 4 || note.step == 1, "a double flat above DO2");
        fuzzCheck(note.value >= 1 && note.value <= 8, "a value outside breve..sixty-fourth");
        fuzzCheck(note.dots >= 0 && note.dots <= 2, "more than two dots");
        fuzzCheck(note.rest == 0 || note.rest == -1, "a rest flag the editor does not write");
        fuzzCheck(note.reserved == 0, "a reserved field set");
        fuzzCheck(note.accidental == 0 ||
                      (note.rest == 0 && (note.accidental == 1 || note.accidental == 3 || note.accidental == 4)),
                  "an accidental other than none, sharp, flat or DO2's double flat");
    }
}

// The header supplies only the tempo; the span starts at element 1, so it is not converted as a
// note.
std::string converted(const ImportedScore& score) {
    return buildMidiImage("FUZZ", score.elements[0].value,
                          std::span<const Note>(score.elements).subspan(1, score.elements.size() - 1));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    MidiFile file;
    try {
        file = readMidiFile(bytes);
    } catch (const MidiReadError& error) {
        fuzzCheck(error.what()[0] != '\0', "a refusal without a message");
        return 0;
    }
    ImportOptions options;
    // The last input byte also picks the options, so the fuzzer can reach them by mutation. An
    // even byte keeps the defaults; an odd one sets a channel: 5 gives 6, 15 gives 16, and 17
    // gives 2. The size test keeps empty input from being indexed.
    if (size > 0 && (data[size - 1] & 1) != 0)
        options.channel = 1 + data[size - 1] % 16;
    ImportedScore score;
    try {
        score = importScore(file, options);
    } catch (const ImportRefused& refused) {
        // Without --track only a file without notes is refused.
        fuzzCheck(std::string_view(refused.what()).substr(0, 8) == "no notes", "a file with notes refused");
        return 0;
    }
    checkScore(score);

    const std::string first = converted(score);
    // Outside the try blocks on purpose of the check: a refusal here is not an accepted outcome,
    // and its exception leaves the function. Default options are used, whatever channel the input
    // chose.
    const ImportedScore again = importScore(readMidiFile(first), {});
    checkScore(again);
    // Compares the converted bytes, not the elements, so scores that differ but convert to the
    // same file pass.
    fuzzCheck(converted(again) == first, "ctv2mid's file of an imported score does not come back alike");
    return 0;
}
