// SPDX-License-Identifier: GPL-3.0-or-later
// Scores made from MIDI files: what ctv2mid wrote comes back as notes that
// ctv2mid turns into the same file again; other files give their melody
// line, spelled, in range, at their first tempo.

#include "import/import_score.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include "convert/build_midi_image.h"
#include "import/key_spelling.h"
#include "import/midi_file_bytes.h"
#include "play/pitch_index.h"
#include "support/score_notes.h"

namespace {

ImportedScore importBytes(const std::string& bytes, const ImportOptions& options = {}) {
    return importScore(readMidiFile(bytes), options);
}

std::vector<Note> notesOf(const ImportedScore& score) {
    return std::vector<Note>(score.elements.begin() + 1, score.elements.end());
}

// ctv2mid's file of the score, imported, and ctv2mid's file of that.
std::string convertedAgain(int tempo, const std::vector<Note>& notes, ImportedScore* imported = nullptr) {
    const std::string first = buildMidiImage("X", static_cast<int16_t>(tempo), notes);
    const ImportedScore score = importBytes(first);
    if (imported != nullptr)
        *imported = score;
    return buildMidiImage("X", score.elements[0].value, notesOf(score));
}

// A melody the editor can enter whose keys all lie in DO2..DO7: values 1..8,
// every accidental, rests alone and in runs, sometimes at the start and the end.
std::vector<Note> randomMelody(std::mt19937& random, int length) {
    std::uniform_int_distribution<int> step(1, 36);
    std::uniform_int_distribution<int> value(1, 8);
    std::uniform_int_distribution<int> dots(0, 2);
    std::uniform_int_distribution<int> accidental(0, 4);
    std::uniform_int_distribution<int> percent(0, 99);
    std::vector<Note> notes;
    while (static_cast<int>(notes.size()) < length) {
        if (percent(random) < 25) {
            notes.push_back(rest(value(random), dots(random)));
            continue;
        }
        Note next = note(step(random), value(random), dots(random), accidental(random));
        const int key = pitchIndex(next) + 24;
        if (key < kLowestScoreKey || key > kHighestScoreKey)
            continue;
        notes.push_back(next);
    }
    return notes;
}

TEST(ImportScoreTest, TheConvertersFilesComeBackToTheSameFileAtEveryTempo) {
    std::mt19937 random(20261222);
    for (int tempo = 30; tempo <= 250; ++tempo) {
        SCOPED_TRACE("tempo " + std::to_string(tempo));
        const std::vector<Note> melody = randomMelody(random, 60);
        ImportedScore imported;
        ASSERT_EQ(convertedAgain(tempo, melody, &imported), buildMidiImage("X", static_cast<int16_t>(tempo), melody));
        EXPECT_EQ(imported.elements[0], (Note{0, static_cast<int16_t>(tempo), 0, 0, 0, 1}));
        EXPECT_EQ(imported.warnings, std::vector<std::string>{});
    }
}

// The ticks ctv2mid gives a value (192 to a quarter) and the ticks it lets
// the note sound at a tempo: tempo/8 less when more than tempo/4 is left,
// written as a whole number, the odd one of a pair for a fraction.
double valueTicks(const Note& n) {
    const double plain = 1536.0 / (1 << (n.value - 1));
    return plain + (n.dots >= 1 ? plain / 2 : 0) + (n.dots >= 2 ? plain / 4 : 0);
}

double soundingTicks(const Note& n, int tempo) {
    const double sound = valueTicks(n) - tempo / 8.0;
    if (!(sound > tempo / 4.0))
        return valueTicks(n);
    return sound == std::floor(sound) ? sound : 2 * std::floor(sound / 2) + 1;
}

// Whether a note shortened by ctv2mid sounds as long as a shorter value
// that it leaves whole: before a rest the MIDI file cannot tell them apart,
// and mid2ctv reads the shorter value.
bool soundsLikeAShorterValue(const Note& n, int tempo) {
    if (soundingTicks(n, tempo) == valueTicks(n))
        return false;
    for (int value = 1; value <= 8; ++value) {
        for (int dots = 0; dots <= 2; ++dots) {
            const Note other = note(1, value, dots);
            if (valueTicks(other) == soundingTicks(n, tempo) && soundingTicks(other, tempo) == valueTicks(other))
                return true;
        }
    }
    return false;
}

// Whether a note and the rest after it sound like one longer value that
// ctv2mid shortened by as much as the rest: mid2ctv reads that value.
bool readsAsOneNote(const Note& n, const Note& silence, int tempo) {
    for (int value = 1; value <= 8; ++value) {
        for (int dots = 0; dots <= 2; ++dots) {
            const Note other = note(1, value, dots);
            if (valueTicks(other) == valueTicks(n) + valueTicks(silence) &&
                soundingTicks(other, tempo) == soundingTicks(n, tempo))
                return true;
        }
    }
    return false;
}

// A melody as mid2ctv spells one: white keys natural, black keys sharp,
// DO2 flat and double flat below DO2, DO7 sharp above SI6; a rest alone,
// on the step of the note before it (DO4 before the first), and never
// after a note that sounds like a shorter value.
std::vector<Note> melodyInImportSpelling(std::mt19937& random, int length, int tempo) {
    constexpr int kDegree[12] = {0, 0, 1, 1, 2, 3, 3, 4, 4, 5, 5, 6};
    constexpr bool kBlack[12] = {false, true, false, true, false, false, true, false, true, false, true, false};
    std::uniform_int_distribution<int> key(34, 97);
    std::uniform_int_distribution<int> value(1, 8);
    std::uniform_int_distribution<int> dots(0, 2);
    std::uniform_int_distribution<int> percent(0, 99);
    std::vector<Note> notes;
    int lastStep = 15;
    bool lastRest = false;
    while (static_cast<int>(notes.size()) < length) {
        const bool restAllowed = notes.empty() || (!lastRest && !soundsLikeAShorterValue(notes.back(), tempo));
        if (restAllowed && percent(random) < 25) {
            const Note silence = rest(value(random), dots(random), lastStep);
            if (notes.empty() || !readsAsOneNote(notes.back(), silence, tempo)) {
                notes.push_back(silence);
                lastRest = true;
                continue;
            }
        }
        const int k = key(random);
        Note next;
        if (k < 36) {
            next = note(1, value(random), dots(random), k == 35 ? 3 : 4);
        } else if (k >= 96) {
            next = note(36, value(random), dots(random), k == 97 ? 1 : 0);
        } else {
            const int octave = k / 12 - 3;  // 0 for DO2's octave
            next = note(octave * 7 + kDegree[k % 12] + 1, value(random), dots(random), kBlack[k % 12] ? 1 : 0);
        }
        lastStep = next.step;
        lastRest = false;
        notes.push_back(next);
    }
    return notes;
}

TEST(ImportScoreTest, MelodiesInItsOwnSpellingComeBackByteForByte) {
    std::mt19937 random(20261225);
    for (int round = 0; round < 200; ++round) {
        const int tempo = 30 + round * 220 / 199;
        SCOPED_TRACE("round " + std::to_string(round) + ", tempo " + std::to_string(tempo));
        const std::vector<Note> melody = melodyInImportSpelling(random, 80, tempo);
        const ImportedScore imported = importBytes(buildMidiImage("X", static_cast<int16_t>(tempo), melody));
        ASSERT_EQ(notesOf(imported), melody);
        EXPECT_EQ(imported.elements[0], (Note{0, static_cast<int16_t>(tempo), 0, 0, 0, 1}));
        EXPECT_EQ(imported.warnings, std::vector<std::string>{});
    }
}

TEST(ImportScoreTest, TheConvertersGapsVanishAndRestsAndDotsComeBack) {
    // At 120 ctv2mid's gap (15 ticks) is longer than a sixty-fourth (12).
    for (const int tempo : {60, 90, 96, 100, 120, 250}) {
        SCOPED_TRACE(tempo);
        const std::vector<Note> melody = {rest(4),           note(15, 4),       note(15, 4),      rest(8),
                                          note(17, 5, 1, 1), note(22, 8, 2),    rest(6, 1),       rest(3),
                                          note(29, 1, 2, 4), note(22, 7, 1, 3), note(1, 8, 0, 2), rest(2)};
        ImportedScore imported;
        convertedAgain(tempo, melody, &imported);
        // Black keys come back as sharps and the natural sign goes (it is
        // no sound of its own); the rests of one silence come longest first.
        const std::vector<Note> expected = {
            rest(4),        note(15, 4),    note(15, 4),       rest(8),        note(18, 5, 1), note(22, 8, 2),
            rest(3, 0, 22), rest(6, 1, 22), note(27, 1, 2, 1), note(21, 7, 1), note(1, 8),     rest(2, 0, 1),
        };
        EXPECT_EQ(notesOf(imported), expected);
    }
}

TEST(ImportScoreTest, AFileWithoutTheNotesAskedForSaysWhereTheNotesAre) {
    // Track 1 tempo, track 2 two notes on channel 1, track 3 one note on
    // channel 2 and one on the percussion channel 10.
    const std::string bytes = headerChunk(1, 3, 96) + trackChunk("00 FF 51 03 07 A1 20") +
                              trackChunk("00 90 3C 40 60 80 3C 40 00 90 3E 40 60 80 3E 40") +
                              trackChunk("00 91 40 40 60 81 40 40 00 99 24 40 60 89 24 40");
    const std::string drumsOnly = singleTrackFile("00 99 24 40 60 89 24 40");
    struct Case {
        std::string bytes;
        std::optional<int> track;
        std::optional<int> channel;
        std::string message;
    };
    const std::vector<Case> cases = {
        {buildMidiImage("X", 120, std::vector<Note>{rest(1, 2), rest(4)}), {}, {}, "no notes in the file"},
        {buildMidiImage("X", 90, {}), {}, {}, "no notes in the file"},
        {bytes, {}, 5, "no notes on channel 5; notes are on channels 1, 2 and 10"},
        {bytes, 1, {}, "no notes in track 1; notes are in tracks 2 and 3"},
        {bytes, 2, 2, "no notes in track 2 on channel 2; track 2 has notes on channel 1"},
        {drumsOnly, {}, {}, "no notes to take; notes are on channel 10 (percussion: --channel 10 takes them)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        ImportOptions options;
        options.track = c.track;
        options.channel = c.channel;
        try {
            importBytes(c.bytes, options);
            ADD_FAILURE() << "imported";
        } catch (const ImportRefused& refused) {
            EXPECT_EQ(std::string(refused.what()), c.message);
        }
    }
}

TEST(ImportScoreTest, BlackKeysAreSharpsOrFlatsAsTheKeySignatureSays) {
    // DO2..SI6; the keys past them have one spelling each.
    for (int key = 36; key <= 95; ++key) {
        for (const bool flats : {false, true}) {
            const Note spelled = noteForKey(key, flats);
            SCOPED_TRACE(std::to_string(key) + (flats ? " flats" : " sharps"));
            EXPECT_EQ(pitchIndex(spelled) + 24, key);
            EXPECT_GE(spelled.step, 1);
            EXPECT_LE(spelled.step, 36);
            const int semitone = key % 12;
            const bool black = semitone == 1 || semitone == 3 || semitone == 6 || semitone == 8 || semitone == 10;
            EXPECT_EQ(spelled.accidental, black ? (flats ? 3 : 1) : 0);
        }
    }
    const struct {
        int key;
        Note spelled;
    } edges[] = {{34, note(1, 0, 0, 4)}, {35, note(1, 0, 0, 3)}, {96, note(36, 0)}, {97, note(36, 0, 0, 1)}};
    for (const auto& edge : edges) {
        for (const bool flats : {false, true}) {
            EXPECT_EQ(noteForKey(edge.key, flats), edge.spelled) << edge.key;
            EXPECT_EQ(pitchIndex(edge.spelled) + 24, edge.key);
        }
    }
    // From the key signature with flats on (E flat major), black keys are
    // flats, until a key with sharps.
    const ImportedScore score = importBytes(
        singleTrackFile("00 90 3D 40 60 80 3D 40  00 FF 59 02 FD 00  00 90 3D 40 60 80 3D 40  00 90 46 40 60 80 46 40"
                        "  00 FF 59 02 02 00  00 90 46 40 60 80 46 40"));
    const std::vector<Note> expected = {note(15, 5, 0, 1), note(16, 5, 0, 3), note(21, 5, 0, 3), note(20, 5, 0, 1)};
    EXPECT_EQ(notesOf(score), expected);
}

TEST(ImportScoreTest, NotesOutsideTheRangeMoveByOctavesWithAWarning) {
    const ImportedScore score = importBytes(singleTrackFile(
        "00 90 18 40 60 80 18 40  00 90 7F 40 60 80 7F 40  00 90 61 40 60 80 61 40  00 90 24 40 60 80 24 40"
        "  00 90 60 40 60 80 60 40"));
    const std::vector<Note> expected = {note(1, 5), note(33, 5), note(36, 5, 0, 1), note(1, 5), note(36, 5)};
    EXPECT_EQ(notesOf(score), expected);  // C0 to C2, G9 to G6; C#7, C2 and C7 stay
    EXPECT_EQ(score.warnings,
              std::vector<std::string>{"2 note(s) outside DO2 double flat..DO7 sharp moved by octaves into range"});
}

TEST(ImportScoreTest, TheFirstTempoClampedToTheEditorsRange) {
    struct Case {
        std::string tempoBytes;
        int tempo;
        std::string warning;
    };
    const std::vector<Case> cases = {
        {"", 120, ""},          // no tempo event: the standard 120
        {"0F 42 40", 60, ""},   //
        {"0A 2C 2A", 90, ""},   // 666,666 microseconds
        {"03 A9 80", 250, ""},  //
        {"1E 84 80", 30, ""},   //
        {"1F 80 00", 30, "tempo 29 beats a minute is outside 30..250; the score has 30"},
        {"03 0D 40", 250, "tempo 300 beats a minute is outside 30..250; the score has 250"},
        {"00 00 01", 250, "tempo 60000000 beats a minute is outside 30..250; the score has 250"},
        {"FF FF FF", 30, "tempo 4 beats a minute is outside 30..250; the score has 30"},
        {"00 00 00", 250, "the tempo event gives 0 microseconds a quarter note; the score has 250"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.tempoBytes);
        const std::string tempo = c.tempoBytes.empty() ? "" : "00 FF 51 03 " + c.tempoBytes + " ";
        // A second tempo later on changes nothing.
        const ImportedScore score = importBytes(
            singleTrackFile(tempo + "00 90 3C 40 81 40 80 3C 40 00 FF 51 03 07 A1 20 00 90 3C 40 81 40 80 3C 40"));
        EXPECT_EQ(score.elements[0].value, c.tempo);
        EXPECT_EQ(score.warnings, c.warning.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.warning});
        EXPECT_EQ(notesOf(score), (std::vector<Note>{note(15, 4), note(15, 4)}));
    }
    // The first in time, whichever track holds it.
    const std::string bytes = headerChunk(1, 2, 96) + trackChunk("60 FF 51 03 07 A1 20") +
                              trackChunk("00 FF 51 03 0F 42 40 00 90 3C 40 60 80 3C 40");
    EXPECT_EQ(importBytes(bytes).elements[0].value, 60);
}

TEST(ImportScoreTest, TheTrackWithTheMostNotesOrTheOneAskedFor) {
    // Track 1 tempo, track 2 two notes on channel 1, track 3 three notes on
    // channel 2 and four on the percussion channel 10.
    const std::string bytes =
        headerChunk(1, 3, 96) + trackChunk("00 FF 51 03 07 A1 20") +
        trackChunk("00 90 3C 40 60 80 3C 40 00 90 3E 40 60 80 3E 40") +
        trackChunk(
            "00 91 40 40 00 99 24 40 60 81 40 40 00 89 24 40 00 91 41 40 00 99 24 40 60 81 41 40 00 89 24 40"
            " 00 91 43 40 00 99 24 40 60 81 43 40 00 89 24 40 00 99 24 40 60 89 24 40");
    EXPECT_EQ(notesOf(importBytes(bytes)), (std::vector<Note>{note(17, 4), note(18, 4), note(19, 4), rest(4, 0, 19)}))
        << "track 3 without its percussion, the drum's last beat a rest";
    ImportOptions second;
    second.track = 2;
    EXPECT_EQ(notesOf(importBytes(bytes, second)), (std::vector<Note>{note(15, 4), note(16, 4)}));
    ImportOptions drums;
    drums.channel = 10;
    EXPECT_EQ(notesOf(importBytes(bytes, drums)), (std::vector<Note>(4, note(1, 4))));
    ImportOptions missing;
    missing.track = 4;
    try {
        importBytes(bytes, missing);
        ADD_FAILURE() << "track 4 imported";
    } catch (const ImportRefused& refused) {
        EXPECT_EQ(std::string(refused.what()), "there is no track 4; the file has 3");
    }
}

// Of tracks with as many notes, the first in the file gives the melody:
// the same two tracks in either order.
TEST(ImportScoreTest, OfTracksWithAsManyNotesTheFirstIsTaken) {
    const std::string low = trackChunk("00 90 3C 40 60 80 3C 40 00 90 3E 40 60 80 3E 40");   // DO, RE
    const std::string high = trackChunk("00 91 48 40 30 81 48 40 00 91 47 40 30 81 47 40");  // do, si
    const std::vector<Note> lowNotes = {note(15, 4), note(16, 4)};
    const std::vector<Note> highNotes = {note(22, 5), note(21, 5)};
    EXPECT_EQ(notesOf(importBytes(headerChunk(1, 2, 96) + low + high)), lowNotes);
    EXPECT_EQ(notesOf(importBytes(headerChunk(1, 2, 96) + high + low)), highNotes);
    // A tempo track before them changes nothing.
    EXPECT_EQ(notesOf(importBytes(headerChunk(1, 3, 96) + trackChunk("00 FF 51 03 07 A1 20") + high + low)), highNotes);
}

TEST(ImportScoreTest, OverlappingNotesAreReducedToTheHighest) {
    // 96 ticks a quarter. A chord C-E-G (G kept); a held high C5 over a low
    // A3 that starts under it (dropped); D4 overlapping B4 by a few ticks
    // (legato: B4 cut where D4 starts); the same key struck again while it
    // sounds (the earlier note ends).
    const ImportedScore score = importBytes(
        headerChunk(0, 1, 96) + trackChunk("00 90 3C 40 00 90 40 40 00 90 43 40 60 80 3C 40 00 80 40 40 00 80 43 40"
                                           " 00 90 48 40 30 90 39 40 30 80 48 40 00 80 39 40"
                                           " 00 90 47 40 63 90 3E 40 03 80 47 40 5D 80 3E 40"
                                           " 00 90 3C 40 30 90 3C 40 30 80 3C 40"));
    const std::vector<Note> expected = {note(19, 4), note(22, 4), note(21, 4), note(16, 4), note(15, 5), note(15, 5)};
    EXPECT_EQ(notesOf(score), expected);
}

TEST(ImportScoreTest, ShortSilencesVanishLongerOnesAreRests) {
    // 480 ticks a quarter, as sequencers write: a quarter that sounds 470
    // ticks (the silence under a sixty-fourth, 30 ticks, joins it), a quarter
    // played staccato (240 ticks: an eighth and an eighth rest), a silence
    // of a sixteenth before the last note, which lasts to the end of track.
    const ImportedScore score = importBytes(
        headerChunk(0, 1, 480) + chunk("MTrk", hex("00 90 3C 40 83 56 80 3C 40 0A 90 3E 40 81 70 80 3E 40"
                                                   " 81 70 90 40 40 83 60 80 40 40 78 90 41 40 87 40 80 41 40"
                                                   " 00 FF 2F 00")));
    const std::vector<Note> expected = {note(15, 4), note(16, 5),    rest(5, 0, 16),
                                        note(17, 4), rest(6, 0, 17), note(18, 3)};
    EXPECT_EQ(notesOf(score), expected);
}

TEST(ImportScoreTest, AnyDivisionAndSmpteTime) {
    // The same quarter, dotted eighth and half at 96 and 1000 ticks a
    // quarter, and in SMPTE time at 25 frames of 40 ticks (1000 ticks a
    // second) at the standard 120 beats a minute.
    const std::vector<Note> expected = {note(15, 4), note(16, 5, 1), note(17, 3)};
    EXPECT_EQ(
        notesOf(importBytes(headerChunk(0, 1, 96) +
                            trackChunk("00 90 3C 40 60 80 3C 40 00 90 3E 40 48 80 3E 40 00 90 40 40 81 40 80 40 40"))),
        expected);
    EXPECT_EQ(notesOf(importBytes(
                  headerChunk(0, 1, 1000) +
                  trackChunk("00 90 3C 40 87 68 80 3C 40 00 90 3E 40 85 6E 80 3E 40 00 90 40 40 8F 50 80 40 40"))),
              expected);
    const ImportedScore smpte =
        importBytes(headerChunk(0, 1, 0xE728) +
                    trackChunk("00 90 3C 40 83 74 80 3C 40 00 90 3E 40 82 77 80 3E 40 00 90 40 40 87 68 80 40 40"));
    EXPECT_EQ(notesOf(smpte), expected);
    EXPECT_EQ(smpte.elements[0].value, 120);
}

TEST(ImportScoreTest, MoreThanFourThousandNotesAreCutWithAWarning) {
    std::string events;
    for (int i = 0; i < 4100; ++i)
        events += "00 90 3C 40 18 80 3C 40 ";
    const ImportedScore score = importBytes(headerChunk(0, 1, 96) + trackChunk(events));
    EXPECT_EQ(score.elements.size(), 4001u);
    EXPECT_EQ(score.warnings, std::vector<std::string>{"4100 notes and rests; only the first 4000 are kept"});
    EXPECT_EQ(score.elements[4000], note(15, 6));

    // A hostile silence of 2^28 - 1 ticks at one tick a quarter would take
    // 19,173,962 rests: they are counted, not made.
    const ImportedScore silent =
        importBytes(headerChunk(0, 1, 1) + trackChunk("00 90 3C 40 01 80 3C 40 FF FF FF 7F 90 3E 40 01 80 3E 40"));
    EXPECT_EQ(silent.elements.size(), 4001u);
    EXPECT_EQ(silent.warnings, std::vector<std::string>{"19173964 notes and rests; only the first 4000 are kept"});
    EXPECT_EQ(silent.elements[1], note(15, 4));
    EXPECT_EQ(silent.elements[2], rest(1, 2));
    EXPECT_EQ(silent.elements[4000], rest(1, 2));

    // A silence that fills the score before the first note leaves no note.
    try {
        importBytes(headerChunk(0, 1, 1) + trackChunk("FF FF FF 7F 90 3E 40 01 80 3E 40"));
        ADD_FAILURE() << "imported";
    } catch (const ImportRefused& refused) {
        EXPECT_EQ(std::string(refused.what()),
                  "no notes among the first 4000 notes and rests: the silence before the first note fills them");
    }
}

}  // namespace
