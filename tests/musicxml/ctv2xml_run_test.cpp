// SPDX-License-Identifier: GPL-3.0-or-later
// ctv2xml over its command line: scores read from host files, refused when
// they cannot be written, MusicXML written beside them or to -o, atomically.

#include "musicxml/ctv2xml_run.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "musicxml/score_to_xml.h"
#include "support/captured_run.h"
#include "support/score_bytes.h"
#include "support/scratch_directory.h"

namespace {

// Blanks pad the encoded fields, so records joined with + make a score file, header first. The
// fields follow the order of Note: step, value, dots, accidental, a field that is -1 in a rest,
// and last the clef in a header.
std::string record(std::initializer_list<int> fields) {
    return noteBytes(fields) + std::string(20, ' ');
}

// The tempo sits where a note has its value, so header(90, 1) holds the same fields as the Note{0,
// 90, 0, 0, 0, 1} passed to scoreToXml directly.
std::string header(int tempo, int clef) {
    return record({0, tempo, 0, 0, 0, clef});
}

using Outcome = CapturedRun;

Outcome run(const std::vector<std::string>& words) {
    return captureRun([&] { return runCtv2xml(words); });
}

// How often a fragment occurs in a text.
int count(const std::string& text, const std::string& fragment) {
    int found = 0;
    // The search resumes one character past the last hit, not past its end, so overlapping hits
    // count too: "aa" occurs twice in "aaa".
    for (std::size_t at = text.find(fragment); at != std::string::npos; at = text.find(fragment, at + 1))
        ++found;
    return found;
}

TEST(ScoreToXmlTest, RefusesWhatCannotBeWritten) {
    struct Case {
        std::vector<Note> elements;
        // The index of the last element, not a count: -1 means there is not even a header, and
        // 4001 means 4002 records.
        long long last;
        std::string reason;
    };
    const Note header90{0, 90, 0, 0, 0, 1};
    // Messages count the header as record 1, so elements[2] is "record 3". Written pitches run
    // from step 1 to 56, hence 0, 57 and -3 are refused. The overlong score has 4 in the header's
    // tempo place, so its length is what gets it refused, not its tempo.
    const std::vector<Case> cases = {
        {{}, -1, "no header record (the file is shorter than 16 bytes)"},
        {std::vector<Note>(4002, Note{15, 4, 0, 0, 0, 0}), 4001, "4002 records, more than the 4001 of a score"},
        {{Note{0, 0, 0, 0, 0, 1}}, 0, "tempo 0 in the header (it must be at least 1)"},
        {{Note{0, -5, 0, 0, 0, 1}}, 0, "tempo -5 in the header (it must be at least 1)"},
        {{header90, Note{15, 4, 0, 0, 0, 0}, Note{0, 4, 0, 0, 0, 0}}, 2, "record 3: step 0 has no written pitch"},
        {{header90, Note{57, 4, 0, 0, 0, 0}}, 1, "record 2: step 57 has no written pitch"},
        {{header90, Note{-3, 4, 0, 0, 0, 0}}, 1, "record 2: step -3 has no written pitch"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reason);
        try {
            scoreToXml(c.elements, c.last, "SONG", {});
            // Reached when nothing was thrown; without it a score accepted by mistake would pass
            // unnoticed.
            ADD_FAILURE() << "not refused";
        } catch (const ScoreRefused& refused) {
            EXPECT_EQ(std::string(refused.what()), c.reason);
        }
    }
}

TEST(ScoreToXmlTest, LeavesOutWhatHasNoLengthAndWarnsOfAnUnknownClef) {
    // The rest has step 0, which would be refused in a note. Its value 12 lies outside 1 to 9 and
    // so has no length.
    const std::vector<Note> elements = {
        Note{0, 120, 0, 0, 0, 9},  // clef 9
        Note{15, 4, 0, 0, 0, 0},   //
        Note{16, 0, 0, 0, 0, 0},   // no length
        Note{0, 12, 0, 0, -1, 0},  // a rest keeps any step, but has no length
        Note{17, 5, 0, 0, 0, 0},   //
    };
    const XmlConversion xml = scoreToXml(elements, 4, "SONG", {});
    const std::vector<std::string> warnings = {
        "clef 9 in the header is none of the eight; written as the treble clef",
        "record 3: value 0 has no length; left out",
        "record 4: value 12 has no length; left out",
    };
    EXPECT_EQ(xml.warnings, warnings);
    // A rest is a note element in MusicXML as well, so a count of 2 shows that both records
    // without a length are gone. The C and E looked for below are steps 15 and 17.
    EXPECT_EQ(count(xml.document, "<note>"), 2);
    EXPECT_EQ(count(xml.document, "<sign>G</sign>"), 1);
    EXPECT_NE(xml.document.find("<step>C</step>"), std::string::npos);
    EXPECT_NE(xml.document.find("<step>E</step>"), std::string::npos);
}

TEST(ScoreToXmlTest, TheDocumentCarriesClefTempoAndTheNotesLengths) {
    // Clef 2, the tenor G clef; a dotted 128th note makes the quarter 64
    // divisions (the dotted 128th lasts 3 of them).
    const std::vector<Note> elements = {Note{0, 75, 0, 0, 0, 2}, Note{12, 4, 0, 0, 0, 0}, Note{12, 9, 1, 4, 0, 0},
                                        Note{12, 2, 0, 0, -1, 0}};
    const std::string xml = scoreToXml(elements, 3, "A&B", {}).document;
    // Searching backwards from position 0 can match at the very start alone, so this checks how
    // the document begins.
    EXPECT_EQ(xml.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"", 0), 0u);
    EXPECT_NE(xml.find("<score-partwise version=\"3.1\">"), std::string::npos);
    // The title goes in as A&B; a bare ampersand would make the XML ill-formed.
    EXPECT_NE(xml.find("<work-title>A&amp;B</work-title>"), std::string::npos);
    EXPECT_NE(xml.find("<divisions>64</divisions>"), std::string::npos);
    EXPECT_NE(xml.find("<clef-octave-change>-1</clef-octave-change>"), std::string::npos);
    // The tempo is written twice: per-minute is the mark a reader sees, the sound element is what
    // a program plays by.
    EXPECT_NE(xml.find("<per-minute>75</per-minute>"), std::string::npos);
    EXPECT_NE(xml.find("<sound tempo=\"75\"/>"), std::string::npos);
    // Counted in 512th notes, the quarter is 128, the dotted 128th 4 + 2 = 6 and the whole rest
    // 512. Divided by their common factor 2 they become the 64, 3 and 256 checked here.
    EXPECT_NE(xml.find("<duration>64</duration>"), std::string::npos);
    EXPECT_NE(xml.find("<duration>3</duration>"), std::string::npos);
    EXPECT_NE(xml.find("<duration>256</duration>"), std::string::npos);
    EXPECT_NE(xml.find("<alter>-2</alter>"), std::string::npos);
    EXPECT_NE(xml.find("<accidental>flat-flat</accidental>"), std::string::npos);
    // The rest stands where its step, SOL3, is.
    EXPECT_NE(
        xml.find("<rest>\n          <display-step>G</display-step>\n          <display-octave>3</display-octave>\n"
                 "        </rest>"),
        std::string::npos);
    EXPECT_EQ(count(xml, "<dot/>"), 1);
    // No time signature: one measure and no bar lines.
    EXPECT_EQ(count(xml, "<measure "), 1);
    EXPECT_EQ(count(xml, "<time>"), 0);
    // The one free measure is closed by a bar line of style none, which keeps its end from being
    // drawn as a bar.
    EXPECT_EQ(count(xml, "<bar-style>none</bar-style>"), 1);
    EXPECT_EQ(count(xml, "<key>"), 0);
}

TEST(ScoreToXmlTest, TimeAndKeyGiveBarsTiesAndAKeySignature) {
    LayoutOptions layout;
    layout.time = parseTimeSignature("3/4");
    layout.key = parseKeySignature("Bbm");
    // A whole note from beat 3 of bar 1 on: a quarter tied to a dotted half.
    const std::vector<Note> elements = {Note{0, 90, 0, 0, 0, 1}, Note{15, 3, 0, 0, 0, 0}, Note{15, 2, 0, 0, 0, 0}};
    // The half takes 256 of the bar's 384 units and leaves 128 for the whole note of 512. Its
    // other 384 fill bar 2 exactly, so no third bar is opened.
    const std::string xml = scoreToXml(elements, 2, "SONG", layout).document;
    EXPECT_EQ(count(xml, "<measure "), 2);
    EXPECT_NE(xml.find("<fifths>-5</fifths>"), std::string::npos);
    EXPECT_NE(xml.find("<mode>minor</mode>"), std::string::npos);
    EXPECT_NE(xml.find("<beats>3</beats>"), std::string::npos);
    EXPECT_NE(xml.find("<beat-type>4</beat-type>"), std::string::npos);
    // The tie element is for playback and tied draws the curve, so the one cut needs a start and a
    // stop of both.
    EXPECT_EQ(count(xml, "<tie type=\"start\"/>"), 1);
    EXPECT_EQ(count(xml, "<tie type=\"stop\"/>"), 1);
    EXPECT_EQ(count(xml, "<tied type=\"start\"/>"), 1);
    EXPECT_EQ(count(xml, "<tied type=\"stop\"/>"), 1);
    EXPECT_EQ(count(xml, "<bar-style>none</bar-style>"), 0);
}

TEST(Ctv2xmlRunTest, WritesEachScoreBesideItWithTheExtensionChanged) {
    ScratchDirectory scratch;
    std::filesystem::create_directory("tunes");
    writeHostFile("tunes/one.ctv", header(90, 1) + record({15, 4, 0, 0, 0, 0}));
    writeHostFile("TWO.CTV", header(120, 3) + record({8, 2, 1, 1, 0, 0}));
    // A name without an extension has .musicxml added, and a header with no notes after it still
    // counts as a score.
    writeHostFile("three", header(100, 5));
    const Outcome result = run({"tunes/one.ctv", "TWO.CTV", "three"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "");
    EXPECT_NE(readHostFile("tunes/one.musicxml").find("<work-title>one</work-title>"), std::string::npos);
    EXPECT_NE(readHostFile("TWO.musicxml").find("<sign>F</sign>"), std::string::npos);
    EXPECT_NE(readHostFile("three.musicxml").find("<sign>C</sign>"), std::string::npos);
    // The listing does not go into tunes, which is why the file written there is checked by
    // reading it above.
    EXPECT_EQ(hostListing(), "TWO.CTV TWO.musicxml three three.musicxml tunes");
}

TEST(Ctv2xmlRunTest, OutputNamedWithOAndOptionsPassedOn) {
    ScratchDirectory scratch;
    writeHostFile("song.ctv", header(90, 1) + record({15, 2, 0, 0, 0, 0}));
    // Option arguments are given both ways, as the next word and after an equals sign. The whole
    // note of 512 units fills two 2/4 bars of 256. With -o no song.musicxml is written beside the
    // score.
    const Outcome result = run({"--time", "2/4", "--key=D", "-o", "out.xml", "song.ctv"});
    EXPECT_EQ(result.status, 0) << result.err;
    const std::string xml = readHostFile("out.xml");
    EXPECT_NE(xml.find("<fifths>2</fifths>"), std::string::npos);
    EXPECT_EQ(count(xml, "<measure "), 2);
    EXPECT_EQ(hostListing(), "out.xml song.ctv");
}

TEST(Ctv2xmlRunTest, AFailingFileIsReportedAndTheOthersStillWritten) {
    ScratchDirectory scratch;
    writeHostFile("good.ctv", header(90, 1) + record({15, 4, 0, 0, 0, 0}));
    writeHostFile("short.ctv", "abc");
    // An earlier output that has to survive: keep.ctv is refused for its tempo, and that must
    // happen before the existing file is touched.
    writeHostFile("keep.musicxml", "old");
    writeHostFile("keep.ctv", header(0, 1));
    // Every input is named as given.
    const Outcome result = run({"./short.ctv", "missing.ctv", "good.ctv", "keep"});
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.err,
              "ctv2xml: ./short.ctv: no header record (the file is shorter than 16 bytes)\n"
              "ctv2xml: missing.ctv: File not found\n"
              "ctv2xml: keep: tempo 0 in the header (it must be at least 1)\n");
    EXPECT_EQ(readHostFile("keep.musicxml"), "old");
    EXPECT_EQ(hostListing(), "good.ctv good.musicxml keep.ctv keep.musicxml short.ctv");
}

TEST(Ctv2xmlRunTest, WarningsGoToStandardErrorAndTheFileIsWritten) {
    ScratchDirectory scratch;
    writeHostFile("odd.ctv", header(90, 0) + record({15, 4, 0, 0, 0, 0}));
    const Outcome result = run({"./odd.ctv"});
    // A warning alone leaves the status at 0, unlike a refused score.
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err,
              "ctv2xml: ./odd.ctv: warning: clef 0 in the header is none of the eight; written as the "
              "treble clef\n");
    EXPECT_NE(readHostFile("odd.musicxml").find("<note>"), std::string::npos);
}

TEST(Ctv2xmlRunTest, NeverReplacesItsOwnInput) {
    ScratchDirectory scratch;
    const std::string score = header(90, 1) + record({15, 4, 0, 0, 0, 0});
    writeHostFile("song.musicxml", score);
    const Outcome beside = run({"song.musicxml"});
    EXPECT_EQ(beside.status, 1);
    EXPECT_EQ(beside.err, "ctv2xml: song.musicxml: the output SONG.musicxml would replace the score itself\n");
    // Naming the input after -o is a second way to reach the same check. It ends in status 1, not
    // in the 2 of a usage error.
    const Outcome named = run({"-o", "./song.musicxml", "./song.musicxml"});
    EXPECT_EQ(named.status, 1);
    EXPECT_EQ(named.err, "ctv2xml: ./song.musicxml: the output ./song.musicxml would replace the score itself\n");
    // Compared after both runs, since either could have overwritten the score.
    EXPECT_EQ(readHostFile("song.musicxml"), score);
}

TEST(Ctv2xmlRunTest, AnOutputThatCannotBeWrittenLeavesNothingBehind) {
    ScratchDirectory scratch;
    writeHostFile("song.ctv", header(90, 1));
    const Outcome result = run({"-o", "no/such/dir/song.musicxml", "song.ctv"});
    EXPECT_EQ(result.status, 1);
    // The message names the output, because the input was read without trouble. The listing below
    // shows that no directory was created and no partial file stayed.
    EXPECT_EQ(result.err, "ctv2xml: no/such/dir/song.musicxml: No such file or directory\n");
    EXPECT_EQ(hostListing(), "song.ctv");
}

TEST(Ctv2xmlRunTest, HelpVersionAndUsageErrors) {
    const Outcome help = run({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_EQ(help.out, kCtv2xmlHelp);
    EXPECT_EQ(help.err, "");
    EXPECT_EQ(run({"/?"}).out, kCtv2xmlHelp);
    const Outcome version = run({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out,
              "ctv2xml (Cantova) 1.0\n"
              "Copyright The Cantova developers.\nLicense GPL-3.0-or-later: GNU GPL version 3 or later "
              "<https://gnu.org/licenses/gpl.html>.\nThis is free software: you are free to change and redistribute "
              "it.\nThere is NO WARRANTY, to the extent permitted by law.\n");

    struct Case {
        std::vector<std::string> words;
        std::string message;
    };
    // No scores are set up here: the words are checked before files are opened, or a.ctv would be
    // reported as not found with status 1. The pickup of 3/4 in a 3/4 bar shows that an upbeat
    // must be strictly shorter than the bar.
    const std::vector<Case> cases = {
        {{}, "no score given"},
        {{"--time", "3/5", "a.ctv"}, "--time: '3/5' is no time signature (N/D: 3/4, 6/8, 2/2, ...)"},
        {{"--key", "SOL", "a.ctv"}, "--key: 'SOL' is no key (C, F#, Bb, Am, C#m, ...)"},
        {{"a.ctv", "--time"}, "option '--time' requires an argument"},
        {{"-o", "x", "a.ctv", "b.ctv"}, "-o names the output of one score, and 2 are given"},
        {{"--frobnicate", "a.ctv"}, "unrecognized option '--frobnicate'"},
        {{"--pickup", "1/4", "a.ctv"}, "--pickup needs --time: an upbeat is part of a bar"},
        {{"--time", "3/4", "--pickup", "3/4", "a.ctv"}, "--pickup: 3/4 is not shorter than a bar of 3/4"},
        {{"--time", "3/4", "--pickup=x", "a.ctv"}, "--pickup: 'x' is no length N/D (1/4, 3/8, ...)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Outcome result = run(c.words);
        EXPECT_EQ(result.status, 2);
        EXPECT_EQ(result.err, "ctv2xml: " + c.message + "\nTry 'ctv2xml --help' for more information.\n");
        EXPECT_EQ(result.out, "");
    }
}

TEST(Ctv2xmlRunTest, OptionsEndAtADoubleDash) {
    ScratchDirectory scratch;
    writeHostFile("-odd.ctv", header(90, 1));
    // After the double dash a word with a leading dash is a file name, not an option.
    const Outcome result = run({"--", "-odd.ctv"});
    EXPECT_EQ(result.status, 0) << result.err;
    EXPECT_EQ(hostListing(), "-odd.ctv -odd.musicxml");
}

}  // namespace
