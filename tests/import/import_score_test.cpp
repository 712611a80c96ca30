// SPDX-License-Identifier: GPL-3.0-or-later
// Scores made from MIDI files: what ctv2mid wrote comes back as notes that
// ctv2mid turns into the same file again; other files give their melody
// line, spelled, in range, at their first tempo.

#include "import/import_score.h"

#include <gtest/gtest.h>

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

TEST(ImportScoreTest, RestsOnlyAndNothingAtAll) {
    ImportedScore imported;
    EXPECT_EQ(convertedAgain(120, {rest(1, 2), rest(4), rest(8, 2)}, &imported),
              buildMidiImage("X", 120, std::vector<Note>{rest(1, 2), rest(4), rest(8, 2)}));
    EXPECT_EQ(imported.warnings, std::vector<std::string>{"no notes to import; the score is empty"});

    const ImportedScore empty = importBytes(buildMidiImage("X", 90, {}));
    EXPECT_EQ(empty.elements, std::vector<Note>{(Note{0, 90, 0, 0, 0, 1})});
}

TEST(ImportScoreTest, BlackKeysAreSharpsOrFlatsAsTheKeySignatureSays) {
    for (int key = kLowestScoreKey; key <= kHighestScoreKey; ++key) {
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
    const std::vector<Note> expected = {note(1, 5), note(33, 5), note(29, 5, 0, 1), note(1, 5), note(36, 5)};
    EXPECT_EQ(notesOf(score), expected);  // C0 to C2, G9 to G6, C#7 to C#6; C2 and C7 stay
    EXPECT_EQ(score.warnings, std::vector<std::string>{"3 note(s) outside DO2..DO7 moved by octaves into range"});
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
    ImportOptions tempoTrack;
    tempoTrack.track = 1;
    EXPECT_EQ(importBytes(bytes, tempoTrack).warnings,
              std::vector<std::string>{"no notes to import; the score is empty"});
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
}

}  // namespace
