// SPDX-License-Identifier: GPL-3.0-or-later
// Notes laid out in measures: one free measure with accidentals as entered,
// or bars of a time signature with ties across them and accidentals as the
// key requires.

#include "musicxml/measure_layout.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "support/score_notes.h"

namespace {

// One line per written note: pitch or "rest", units, ties, accidental.
std::vector<std::string> describe(const std::vector<Measure>& measures) {
    std::vector<std::string> lines;
    for (std::size_t m = 0; m < measures.size(); ++m) {
        for (const WrittenNote& w : measures[m]) {
            std::string line = std::to_string(m + 1) + ": ";
            if (w.rest) {
                line += "rest";
            } else {
                line += std::string(1, w.pitch.letter) + std::to_string(w.pitch.alter) + "/" +
                        std::to_string(w.pitch.octave);
            }
            line +=
                " " + std::to_string(w.length.plainUnits) + std::string(static_cast<std::size_t>(w.length.dots), '.');
            if (w.tieFromBefore)
                line += " <tie";
            if (w.tieToNext)
                line += " tie>";
            if (!w.accidental.empty())
                line += " " + std::string(w.accidental);
            lines.push_back(line);
        }
    }
    return lines;
}

LayoutOptions timed(const std::string& time, const std::string& key = "") {
    LayoutOptions options;
    options.time = parseTimeSignature(time);
    if (!key.empty())
        options.key = parseKeySignature(key);
    return options;
}

TEST(MeasureLayoutTest, WithoutATimeSignatureEverythingIsOneMeasureAsEntered) {
    const std::vector<Note> notes = {note(18, 1),       note(18, 4, 0, 1), note(18, 4, 0, 2), note(18, 4, 0, 0),
                                     note(18, 4, 0, 3), note(18, 4, 0, 4), rest(2, 2),        note(18, 9, 1, 1)};
    const std::vector<Measure> measures = layoutMeasures(notes, {});
    const std::vector<std::string> expected = {
        "1: F0/4 1024",      "1: F1/4 128 sharp",      "1: F0/4 128 natural", "1: F0/4 128",
        "1: F-1/4 128 flat", "1: F-2/4 128 flat-flat", "1: rest 512..",       "1: F1/4 4. sharp",
    };
    EXPECT_EQ(describe(measures), expected);
}

TEST(MeasureLayoutTest, AnEmptyScoreIsOneEmptyMeasure) {
    const std::vector<Measure> free = layoutMeasures({}, {});
    ASSERT_EQ(free.size(), 1u);
    EXPECT_TRUE(free[0].empty());
    EXPECT_EQ(layoutMeasures({}, timed("3/4")).size(), 1u);
}

TEST(MeasureLayoutTest, NotesAcrossBarLinesAreTiedAndRestsSplit) {
    // 3/4: a dotted half fills bar 1; a half starts bar 2, then a half
    // crosses into bar 3; a breve rest fills bar 3's rest, bar 4 and part
    // of bar 5; a whole note ends on bar 5's end... and beyond.
    const std::vector<Note> notes = {note(19, 3, 1), note(19, 3), note(20, 3), rest(1), note(21, 2)};
    const std::vector<std::string> expected = {
        "1: G0/4 256.",       // bar 1 full
        "2: G0/4 256",        //
        "2: A0/4 128 tie>",   // the half crosses the bar line
        "3: A0/4 128 <tie",   //
        "3: rest 256",        // the breve rest: 256 + 384 + 384
        "4: rest 256.",       //
        "5: rest 256.",       //
        "6: B0/4 256. tie>",  // the whole note: 384 + 128
        "7: B0/4 128 <tie",   //
    };
    EXPECT_EQ(describe(layoutMeasures(notes, timed("3/4"))), expected);
}

TEST(MeasureLayoutTest, ANoteLongerThanTwoBarsIsTiedThroughThem) {
    // 3/8 bars of 192 units: a quarter, then a double-dotted breve (1792
    // units): an eighth of it in bar 1, then nine bars of a dotted quarter.
    const std::vector<Note> notes = {note(15, 4), note(15, 1, 2)};
    std::vector<std::string> expected = {"1: C0/4 128", "1: C0/4 64 tie>"};
    for (int bar = 2; bar <= 9; ++bar)
        expected.push_back(std::to_string(bar) + ": C0/4 128. <tie tie>");
    expected.push_back("10: C0/4 128. <tie");
    EXPECT_EQ(describe(layoutMeasures(notes, timed("3/8"))), expected);
}

TEST(MeasureLayoutTest, AccidentalsAsTheKeyRequiresInEachMeasure) {
    // G major, 2/4 bars of four eighths. FA entered without a sign sounds F
    // natural, so it shows a natural; FA# needs none.
    const std::vector<Note> notes = {
        note(18, 5),        // F natural: natural sign
        note(18, 5),        // F natural again in the bar: nothing
        note(18, 5, 0, 1),  // F#: sharp sign, back to the key's
        note(18, 5, 0, 1),  // F# again: nothing
        note(18, 5, 0, 1),  // bar 2: F# is the key's: nothing
        note(25, 5),        // F5 natural: each octave keeps its own
        note(18, 5, 0, 2),  // F4 entered with a natural: natural
        note(17, 5, 0, 3),  // Eb: flat
        note(17, 3, 1, 3),  // bar 3: Eb again, tied into bar 4
        note(17, 5, 0, 3),  // bar 4: the tied note's flat does not carry
    };
    const std::vector<std::string> expected = {
        "1: F0/4 64 natural", "1: F0/4 64",       "1: F1/4 64 sharp",
        "1: F1/4 64",         "2: F1/4 64",       "2: F0/5 64 natural",
        "2: F0/4 64 natural", "2: E-1/4 64 flat", "3: E-1/4 256 tie> flat",
        "4: E-1/4 128 <tie",  "4: E-1/4 64 flat",
    };
    EXPECT_EQ(describe(layoutMeasures(notes, timed("2/4", "G"))), expected);
}

TEST(MeasureLayoutTest, BarsWithoutAKeyFollowCMajorAndAKeyWithoutBarsIsOneMeasure) {
    const std::vector<Note> notes = {note(18, 4, 0, 1), note(18, 4), note(18, 4), note(18, 4)};
    const std::vector<std::string> inBars = {"1: F1/4 128 sharp", "1: F0/4 128 natural", "2: F0/4 128", "2: F0/4 128"};
    EXPECT_EQ(describe(layoutMeasures(notes, timed("2/4"))), inBars);

    LayoutOptions keyOnly;
    keyOnly.key = parseKeySignature("D");
    const std::vector<std::string> oneMeasure = {"1: F1/4 128", "1: F0/4 128 natural", "1: F0/4 128", "1: F0/4 128"};
    EXPECT_EQ(describe(layoutMeasures(notes, keyOnly)), oneMeasure);
}

// The beams of each measure, one word per written note: "-" outside a
// beam, else its levels (b begin, c continue, e end, f and k the forward
// and backward hooks).
std::vector<std::string> beamsOf(const std::vector<Measure>& measures) {
    std::vector<std::string> lines;
    for (const Measure& measure : measures) {
        std::string line;
        for (const WrittenNote& w : measure) {
            std::string word;
            for (const BeamKind kind : w.beams)
                word += "bcefk"[static_cast<int>(kind)];
            line += (line.empty() ? "" : " ") + (word.empty() ? "-" : word);
        }
        lines.push_back(line);
    }
    return lines;
}

TEST(MeasureLayoutTest, EighthsAndShorterAreBeamedByBeat) {
    struct Case {
        std::string name;
        std::optional<TimeSignature> time;
        std::optional<int> pickup;
        std::vector<Note> notes;
        std::vector<std::string> beams;
    };
    const Note e = note(15, 5);
    const Note s = note(16, 6);
    const std::vector<Case> cases = {
        {"pairs of eighths in 2/4", TimeSignature{2, 4}, {}, {e, e, e, e}, {"b e b e"}},
        {"a dotted eighth and a sixteenth, a lone eighth after a rest",
         TimeSignature{3, 4},
         {},
         {note(15, 5, 1), s, rest(5), e, s, s, s, s},
         {"b ek - - bb cc cc ee"}},
        {"three eighths a dotted quarter in 6/8", TimeSignature{6, 8}, {}, {e, e, e, e, e, e}, {"b c e b c e"}},
        {"a quarter breaks nothing; an eighth across the beat is alone",
         TimeSignature{4, 4},
         {},
         {note(15, 4), s, e, e, e, e, s},
         {"- bf e - - - -"}},
        {"an upbeat of an eighth is the last eighth of its beat",
         TimeSignature{3, 4},
         1 * 64,
         {e, e, e, s, s},
         {"-", "b e bb ee"}},
        {"without a time signature the beat is a quarter",
         {},
         {},
         {e, e, note(15, 7), note(15, 7), s},
         {"b e bbb cce ee"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayoutOptions options;
        options.time = c.time;
        options.pickupUnits = c.pickup;
        EXPECT_EQ(beamsOf(layoutMeasures(c.notes, options)), c.beams);
    }
}

}  // namespace
