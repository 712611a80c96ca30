// SPDX-License-Identifier: GPL-3.0-or-later
// xml2ctv: MusicXML read back into scores. What ctv2xml writes of a score
// the editor can make comes back to the same records; other programs'
// MusicXML gives its melody (chords to their highest note, ties merged,
// grace notes out, tuplets on a grid); damaged files are refused with a
// message and nothing written.

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "files/score_records.h"
#include "musicxml/musicxml_reader.h"
#include "musicxml/mxl_archive.h"
#include "musicxml/score_to_xml.h"
#include "musicxml/xml2ctv_run.h"
#include "musicxml/xml_to_score.h"
#include "support/captured_run.h"
#include "support/score_bytes.h"
#include "support/score_notes.h"
#include "support/scratch_directory.h"

namespace {

// Joins the two halves of the import: readMusicXmlMelody parses the document and picks a part and
// voice, then scoreFromMelody turns that melody into records, of which only the elements are kept.
// Round trips from scoreToXml and the hand-built documents both pass through here, while the
// refusal test calls the reader directly and the Xml2ctvRunTest cases go through the command and
// real files. The default choice names neither part nor voice. A refusal is not caught, so an
// unexpected one fails the calling test.
std::vector<Note> readBack(const std::string& document, const MelodyChoice& choice = {}) {
    return scoreFromMelody(readMusicXmlMelody(document, choice)).elements;
}

// A score the editor can write: clef 1..8, tempo 30..250, notes DO2..DO7
// with any accidental, rests on any step and with any accidental (a rest
// keeps the step and accidental of the note it was entered after, and may
// be moved up and down), every value with its dots.
std::vector<Note> editorScore(std::mt19937& random, int length) {
    std::uniform_int_distribution<int> clef(1, 8);
    std::uniform_int_distribution<int> tempo(30, 250);
    // Steps count natural notes only, so five octaves of seven and the closing DO make 36. The
    // fourth-octave C is 2 * 7 + 1 = 15, the number the hand-written cases below use.
    std::uniform_int_distribution<int> step(1, 36);
    std::uniform_int_distribution<int> value(1, 8);
    std::uniform_int_distribution<int> dots(0, 2);
    std::uniform_int_distribution<int> accidental(0, 4);
    std::uniform_int_distribution<int> percent(0, 99);
    // Element 0 is the header, with the tempo in the second field and the clef in the last. The
    // result therefore holds length + 1 elements, and callers pass scoreToXml the size less one.
    std::vector<Note> elements = {
        Note{0, static_cast<int16_t>(tempo(random)), 0, 0, 0, static_cast<int16_t>(clef(random))}};
    for (int i = 0; i < length; ++i) {
        Note next = note(step(random), value(random), dots(random), accidental(random));
        // The note is built first and then turned into a rest, so its step and accidental stay
        // set. The round trip compares them too, which means the XML has to carry them for rests
        // as well.
        if (percent(random) < 30)
            next.rest = -1;
        elements.push_back(next);
    }
    return elements;
}

TEST(Xml2ctvTest, EveryScoreTheEditorWritesComesBackFromCtv2xml) {
    // A fixed seed makes each run of the same build draw the same scores, so a failing round can
    // be repeated.
    std::mt19937 random(20261225);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        // Lengths run from 1 to 150 and then once more, so the 300 rounds try each length with two
        // different scores.
        const std::vector<Note> score = editorScore(random, 1 + round % 150);
        const XmlConversion xml = scoreToXml(score, static_cast<long long>(score.size()) - 1, "T", {});
        // An ASSERT, so the first round that differs ends the test instead of printing hundreds of
        // long scores; the trace names the round.
        ASSERT_EQ(readBack(xml.document), score);
    }
    // A full score of 4,000 notes, and one note alone.
    const std::vector<Note> full = editorScore(random, 4000);
    EXPECT_EQ(readBack(scoreToXml(full, 4000, "T", {}).document), full);
}

TEST(Xml2ctvTest, BarsAndTiesOfCtv2xmlComeBackToTheSameNotes) {
    // With a time signature and a key, notes across the bar lines are tied
    // pieces and accidentals follow the key: the notes come back whole, with
    // their sound (an accidental the key makes needless is gone).
    const std::vector<Note> score = {Note{0, 90, 0, 0, 0, 1}, note(15, 3, 1),   note(16, 4, 0, 1), note(18, 2),
                                     rest(4, 0, 18),          note(19, 5, 2, 3)};
    // In 3/4 the dotted half fills bar 1. The quarter takes beat 1 of bar 2, and the whole note
    // has two beats left there and two in bar 3, so it must be split and tied. The quarter rest
    // then completes bar 3.
    LayoutOptions layout;
    layout.time = TimeSignature{3, 4};
    const std::string document = scoreToXml(score, 5, "T", layout).document;
    // Shows that the document really contains a tie. Without this check the comparison below could
    // pass on a document that never needed its pieces merged.
    EXPECT_NE(document.find("<tie type=\"start\"/>"), std::string::npos);
    EXPECT_EQ(readBack(document), score);
}

// A small partwise document from its measures' contents.
std::string partwise(const std::string& measures, const std::string& parts = "") {
    // The measures go in as raw text, so a caller can close the first part inside them and open
    // another. The closing tag added here then ends that last part, and the parts argument
    // supplies its entry in the part list.
    return "<?xml version=\"1.0\"?>\n<score-partwise version=\"3.1\"><part-list>"
           "<score-part id=\"P1\"><part-name>Flute</part-name></score-part>" +
           parts + "</part-list><part id=\"P1\">" + measures + "</part></score-partwise>";
}

std::string pitched(const std::string& step, int octave, int duration, const std::string& extra = "",
                    const std::string& voice = "1") {
    // MusicXML fixes the order of a note's children: a chord mark stands before the pitch, a tie
    // after the duration. An extra holding the chord mark is thus moved to the front and written
    // as the bare mark, so anything else passed along with it would be dropped.
    return "<note>" + std::string(extra.find("<chord/>") != std::string::npos ? "<chord/>" : "") + "<pitch><step>" +
           step + "</step><octave>" + std::to_string(octave) + "</octave></pitch><duration>" +
           std::to_string(duration) + "</duration>" + (extra.find("<chord/>") == std::string::npos ? extra : "") +
           "<voice>" + voice + "</voice></note>";
}

TEST(Xml2ctvTest, ChordsTiesGraceNotesVoicesAndTuplets) {
    // Six divisions to the quarter let both halves and thirds of a beat be whole numbers: an
    // eighth lasts 3 and an eighth of a triplet 2.
    const std::string attributes =
        "<attributes><divisions>6</divisions><clef><sign>F</sign><line>4</line></clef></attributes>"
        "<direction><direction-type><metronome><beat-unit>quarter</beat-unit><per-minute>72</per-minute>"
        "</metronome></direction-type></direction>";
    struct Case {
        std::string name;
        std::string document;
        MelodyChoice choice;
        std::vector<Note> notes;
    };
    // The chord's highest note stands between two lower ones, so taking the first or the last
    // would fail. The tie adds 6 + 3 = 9 divisions, one and a half quarters, hence one dotted
    // quarter. The triplet notes end at 1/3, 2/3 and 1 of a beat; rounded to eighths of a beat
    // that is 3, 5 and 8, giving lengths 3, 2 and 3: dotted sixteenth, sixteenth, dotted
    // sixteenth. Rounding the end points, not each length, keeps the F on the next beat.
    const std::vector<Case> cases = {
        {"a chord gives its highest note",
         partwise("<measure>" + attributes + pitched("C", 4, 6) + pitched("E", 4, 6, "<chord/>") +
                  pitched("G", 3, 6, "<chord/>") + pitched("D", 4, 6) + "</measure>"),
         {},
         {note(17, 4), note(16, 4)}},
        {"tied notes are one",
         partwise("<measure>" + attributes + pitched("C", 4, 6, "<tie type=\"start\"/>") +
                  pitched("C", 4, 3, "<tie type=\"stop\"/>") + "</measure>"),
         {},
         {note(15, 4, 1)}},
        {"grace notes are left out",
         partwise("<measure>" + attributes +
                  "<note><grace/><pitch><step>B</step><octave>4</octave></pitch><voice>1</voice></note>" +
                  pitched("A", 4, 12) + "</measure>"),
         {},
         {note(20, 3)}},
        {"the first voice, or the one asked for, over a backup",
         partwise("<measure>" + attributes + pitched("E", 5, 12) + "<backup><duration>12</duration></backup>" +
                  pitched("C", 3, 6, "", "2") + pitched("D", 3, 6, "", "2") + "</measure>"),
         {std::nullopt, "2"},
         {note(8, 4), note(9, 4)}},
        {"eighth triplets go to the nearest grid points",
         partwise("<measure>" + attributes + pitched("C", 4, 2) + pitched("D", 4, 2) + pitched("E", 4, 2) +
                  pitched("F", 4, 6) + "</measure>"),
         {},
         {note(15, 6, 1), note(16, 6), note(17, 6, 1), note(18, 4)}},
        {"a second part by its number or its id",
         partwise("<measure>" + attributes + pitched("C", 4, 6) + "</measure></part><part id=\"P2\"><measure>" +
                      attributes + pitched("G", 4, 6) + "</measure>",
                  "<score-part id=\"P2\"><part-name>Oboe</part-name></score-part>"),
         {"P2", std::nullopt},
         {note(19, 4)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<Note> elements = readBack(c.document, c.choice);
        // Must stop the test here, since the lines below read element 0 and step past it.
        ASSERT_FALSE(elements.empty());
        EXPECT_EQ(elements[0], (Note{0, 72, 0, 0, 0, 3}));  // the tempo and the bass clef
        EXPECT_EQ(std::vector<Note>(elements.begin() + 1, elements.end()), c.notes);
    }
}

TEST(Xml2ctvTest, TimewiseScoresReadAsPartwiseOnes) {
    // The divisions stand only in the first measure and must still hold in the second, where 4
    // divisions at 2 to the quarter make a half note. The tempo comes from the sound element here,
    // not from a metronome mark.
    const std::string timewise =
        "<?xml version=\"1.0\"?><score-timewise version=\"3.1\"><part-list><score-part id=\"P1\"><part-name>V"
        "</part-name></score-part></part-list>"
        "<measure number=\"1\"><part id=\"P1\"><attributes><divisions>2</divisions></attributes>"
        "<sound tempo=\"100\"/>" +
        pitched("G", 4, 2) + pitched("A", 4, 1) + pitched("B", 4, 1) +
        "</part></measure><measure number=\"2\"><part id=\"P1\"><note><rest/><duration>2</duration></note>" +
        pitched("C", 5, 4) + "</part></measure></score-timewise>";
    // The document has no clef, and the header is expected to say 1. Its rest names no step, so it
    // takes step 21 from the B before it.
    const std::vector<Note> expected = {Note{0, 100, 0, 0, 0, 1}, note(19, 4), note(20, 5), note(21, 5),
                                        rest(4, 0, 21),           note(22, 3)};
    EXPECT_EQ(readBack(timewise), expected);
}

TEST(Xml2ctvTest, WhatIsNoMusicXmlOrHasNoSuchMelodyIsRefused) {
    struct Case {
        std::string document;
        MelodyChoice choice;
        std::string message;
    };
    const std::string one =
        partwise("<measure><attributes><divisions>1</divisions></attributes>" + pitched("C", 4, 1) + "</measure>");
    // The messages are compared whole because they are what the user sees. Those for a wrong part
    // or voice also list what the score does have, the part as its number, id and name.
    const std::vector<Case> cases = {
        {"<score-partwise><part>", {}, "not well-formed XML (line 1: Premature end of data in tag part line 1)"},
        {"<html><body/></html>",
         {},
         "not a MusicXML score: the document is <html>, not <score-partwise> or "
         "<score-timewise>"},
        {"", {}, "an empty file, not a MusicXML score"},
        {"<score-partwise version=\"3.1\"/>", {}, "the score has no part with measures"},
        {one, {"3", std::nullopt}, "there is no part 3; the score has 1 P1 (Flute)"},
        {one, {std::nullopt, "2"}, "part P1 (Flute) has no voice 2; its voice is 1"},
        {partwise("<measure>" + pitched("C", 4, 1) + "</measure>"),
         {},
         "part P1 (Flute): a duration before any "
         "<divisions>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            readMusicXmlMelody(c.document, c.choice);
            // Reached only when nothing was thrown. It records the failure and lets the loop go on
            // to the next case.
            ADD_FAILURE() << "read";
        } catch (const MusicXmlRefused& refused) {
            EXPECT_EQ(std::string(refused.what()), c.message);
        }
    }
    // The four bytes are the signature that opens a ZIP entry. They are enough for looksLikeZip,
    // so unpacking has to find out for itself that no archive follows and refuse it. The lengths
    // are given explicitly to fix how many bytes each string holds.
    for (const std::string& archive : {std::string("PK\x03\x04 not really", 16), std::string("PK\x03\x04", 4)}) {
        EXPECT_TRUE(looksLikeZip(archive));
        EXPECT_THROW(musicXmlFromArchive(archive), MusicXmlRefused);
    }
}

using Outcome = CapturedRun;

Outcome run(const std::vector<std::string>& words) {
    return captureRun([&] { return runXml2ctv(words); });
}

std::string record(std::initializer_list<int> fields) {
    // The twenty spaces belong to the expected file, since the tests compare it byte for byte.
    return noteBytes(fields) + std::string(20, ' ');
}

TEST(Xml2ctvRunTest, WritesBesideTheFileKeepsOldScoresAndWritesNothingForDamagedFiles) {
    const std::string song =
        partwise("<measure><attributes><divisions>1</divisions></attributes>" + pitched("C", 4, 1) + "</measure>");
    // The song gives neither tempo nor clef, so the header is expected to hold 120 and clef 1. Its
    // single C lasts one division of one to the quarter: step 15, value 4.
    const std::string made = record({0, 120, 0, 0, 0, 1}) + record({15, 4, 0, 0, 0, 0});
    const std::string old = record({0, 90, 0, 0, 0, 1});
    struct Case {
        std::vector<std::string> words;
        int status;
        std::string err;
        std::string scoreAfter;  // SONG.CTV
    };
    // The score must keep its old bytes whenever the status is 1, even with -f: permission to
    // replace it counts only once the MusicXML has been read and the voice found. Naming the
    // output with -o does not lift the need for -f.
    const std::vector<Case> cases = {
        {{"SONG.XML"}, 1, "xml2ctv: SONG.CTV: already exists (use -f to replace it)\n", old},
        {{"./SONG.XML"}, 1, "xml2ctv: ./SONG.CTV: already exists (use -f to replace it)\n", old},
        {{"-o", "SONG.CTV", "SONG.XML"}, 1, "xml2ctv: SONG.CTV: already exists (use -f to replace it)\n", old},
        {{"-f", "SONG.XML"}, 0, "", made},
        {{"--force", "-o", "SONG.CTV", "./SONG.XML"}, 0, "", made},
        {{"-f", "BAD.XML"},
         1,
         "xml2ctv: BAD.XML: not a MusicXML score: the document is <html>, not "
         "<score-partwise> or <score-timewise>\n",
         old},
        {{"-f", "--voice", "4", "SONG.XML"},
         1,
         "xml2ctv: SONG.XML: part P1 (Flute) has no voice 4; its voice is 1\n",
         old},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.words));
        // A new directory for each case, so a score replaced by one case is not the old score of
        // the next.
        ScratchDirectory scratch;
        writeHostFile("SONG.XML", song);
        writeHostFile("BAD.XML", "<html/>");
        writeHostFile("SONG.CTV", old);
        const Outcome result = run(c.words);
        EXPECT_EQ(result.status, c.status);
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(readHostFile("SONG.CTV"), c.scoreAfter);
        // The same three names after every case: no BAD.CTV and no temporary file may appear.
        EXPECT_EQ(hostListing(), "BAD.XML SONG.CTV SONG.XML");
    }
    ScratchDirectory scratch;
    writeHostFile("tune.musicxml", song);
    // The name is given without its extension: tune.musicxml has to be found, and the score is
    // named in lower case beside it.
    const Outcome named = run({"tune"});
    EXPECT_EQ(named.status, 0) << named.err;
    EXPECT_EQ(readHostFile("tune.ctv"), made);
}

TEST(Xml2ctvRunTest, HelpVersionAndUsageErrors) {
    EXPECT_EQ(run({"--help"}).out, kXml2ctvHelp);
    // Searching backwards from position 0 can match only at the start, so this checks the first
    // line and leaves the rest of the text free.
    EXPECT_EQ(run({"--version"}).out.rfind("xml2ctv (Cantova) 1.0\n", 0), 0u);
    const Outcome none = run({});
    // Usage errors end with 2, whereas a refused or unreadable score ends with 1 in the test
    // above.
    EXPECT_EQ(none.status, 2);
    EXPECT_EQ(none.err, "xml2ctv: no MusicXML file given\nTry 'xml2ctv --help' for more information.\n");
    const Outcome empty = run({"--part=", "a.xml"});
    EXPECT_EQ(empty.status, 2);
    EXPECT_EQ(empty.err, "xml2ctv: --part: an empty value\nTry 'xml2ctv --help' for more information.\n");
}

}  // namespace
