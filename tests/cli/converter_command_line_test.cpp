// SPDX-License-Identifier: GPL-3.0-or-later
// What a converter's command line asks for: the old DOS form, help,
// version, or scores to convert and where their output goes; and the
// command lines refused as wrong.

#include "cli/converter_command_line.h"

#include <gtest/gtest.h>

#include "convert/main_flow.h"
#include "support/scratch_directory.h"

namespace {

// Two options that take a value, and the DOS naming rule for scores. They let the cases show how
// an option beside a DOS word changes the plan.
const ConverterCommand kCommand{"ctv2mid", "ctv", {{"time", 0, true}, {"key", 0, true}}, dosScoreName};

// Fixes the extension, so that the two-argument dosNameWithExtension can serve as the one-argument
// naming rule of kNewerCommand.
std::string dosMidiName(const std::string& word) {
    return dosNameWithExtension(word, "MID");
}

// A converter with no DOS command line of its own, reading MIDI files.
const ConverterCommand kNewerCommand{"mid2ctv", "mid", {}, dosMidiName, false, "MIDI file"};

// The plan in words: the kind, then the DOS arguments or each job as
// form:argument>output.
std::string shape(const ConverterPlan& plan) {
    // Help, version and the DOS form return from inside the switch; only a conversion goes on to
    // the list of jobs below it.
    switch (plan.kind) {
        case ConverterPlan::Kind::Help:
            return "help";
        case ConverterPlan::Kind::Version:
            return "version";
        case ConverterPlan::Kind::DosForm: {
            std::string text = "dos";
            // The brackets keep blanks and word limits visible: a single argument of three blanks
            // reads "dos [   ]".
            for (const auto& argument : plan.dosArguments) {
                text += " [" + argument + "]";
            }
            return text;
        }
        case ConverterPlan::Kind::Convert:
            break;
    }
    std::string text = "convert";
    for (const ConversionJob& job : plan.jobs) {
        switch (job.input.form) {
            case NamedFile::Form::HostPath:
                // "(found)" marks a path that differs from what was typed: "My Song" becomes
                // "host:My Song.ctv(found)", while "My Song.ctv" has no mark.
                text += " host:" + job.input.hostPath + (job.input.asGiven ? "" : "(found)");
                break;
            case NamedFile::Form::DosWord:
                text += " dos:" + job.input.argument;
                break;
            case NamedFile::Form::StandardInput:
                text += " stdin";
                break;
        }
        text += ">";
        // Each job carries its own output, so with two inputs and no -o the text has ">beside"
        // after both.
        switch (job.output.kind) {
            case OutputTarget::Kind::Beside:
                text += "beside";
                break;
            case OutputTarget::Kind::HostPath:
                text += job.output.hostPath;
                break;
            case OutputTarget::Kind::StandardOutput:
                text += "stdout";
                break;
        }
    }
    return text;
}

class ConverterCommandLineTest : public testing::Test {
protected:
    // The plan depends on which files exist, so the expected texts below hold only with this set.
    // SONG.CTV answers the word "song", and MY.CTV is what the DOS rules make of "my-song". The
    // contents don't matter, as these tests only plan and convert nothing.
    void SetUp() override {
        writeHostFile("SONG.CTV", "x");
        writeHostFile("my-song.ctv", "x");
        writeHostFile("My Song.ctv", "x");
        writeHostFile("TUNE.MID", "x");
        writeHostFile("my-tune.mid", "x");
        writeHostFile("song.v2.ctv", "x");
        writeHostFile("MY.CTV", "x");
    }
    // Built with the fixture, so it is there before SetUp writes the files, and it is destroyed
    // with the fixture after each test.
    ScratchDirectory scratch;
};

// A single DOS word keeps the old form, but an option or a second input turns the line into a
// conversion: "song" gives "dos [song]", and "--time 3/4 song" gives "convert dos:song>beside".
// "/?" wins over options, even inside a word such as "x/?". Help wins over version, whichever
// comes first.
TEST_F(ConverterCommandLineTest, WhatEachCommandLineAsksFor) {
    const struct {
        std::vector<std::string> arguments;
        const char* plan;
    } cases[] = {
        // The DOS forms: nothing, "/?" anywhere, one DOS word alone.
        {{}, "dos"},
        {{"   "}, "dos [   ]"},
        {{"/?"}, "dos [/?]"},
        {{"song", "/?"}, "dos [song] [/?]"},
        {{"--time", "3/4", "x/?"}, "dos [--time] [3/4] [x/?]"},
        {{"song"}, "dos [song]"},
        {{"song.ctv"}, "dos [song.ctv]"},
        {{"gone"}, "dos [gone]"},
        {{"--", "song"}, "dos [song]"},
        {{"SONG.CTV"}, "dos [SONG.CTV]"},  // there as given, and the very file of the DOS rules
        {{"sub\\song"}, "dos [sub\\song]"},
        // Help and version, whatever else is there.
        {{"-h"}, "help"},
        {{"--help", "song", "gone"}, "help"},
        {{"song", "--version"}, "version"},
        {{"--version", "--help"}, "help"},
        // Scores to convert: host paths, several, options, -o.
        {{"my-song"}, "dos [my-song]"},  // not there as given: MY.CTV by the DOS rules
        // There as given: that file, though the DOS rules lead elsewhere.
        {{"my-song.ctv"}, "convert host:my-song.ctv>beside"},
        {{"song.v2.ctv"}, "convert host:song.v2.ctv>beside"},
        {{"./song"}, "convert host:./song>beside"},
        {{"My Song"}, "convert host:My Song.ctv(found)>beside"},
        {{"song", "my-song.ctv", "gone"}, "convert dos:song>beside host:my-song.ctv>beside dos:gone>beside"},
        // "-" is standard input, and the output of -o - standard output.
        {{"-"}, "convert stdin>beside"},
        {{"-o", "-", "-"}, "convert stdin>stdout"},
        {{"--out=x.mid", "-"}, "convert stdin>x.mid"},
        {{"--time", "3/4", "song"}, "convert dos:song>beside"},
        {{"song", "--key=D"}, "convert dos:song>beside"},
        {{"-o", "out.mid", "song"}, "convert dos:song>out.mid"},
        {{"--output=x/out.mid", "./SONG.CTV"}, "convert host:./SONG.CTV>x/out.mid"},
        {{"-o", "-", "song"}, "convert dos:song>stdout"},
        {{"-o-", "My Song.ctv"}, "convert host:My Song.ctv>stdout"},
        {{"--", "-o", "song"}, "convert dos:-o>beside dos:song>beside"},
        {{"--tim=3/4", "--k", "D", "song"}, "convert dos:song>beside"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shape(planConversions(kCommand, c.arguments)), c.plan) << testing::PrintToString(c.arguments);
    }
}

// The same kinds of words, with no DOS form to fall back on: "/?" means help, and a lone word such
// as "tune" is already a conversion.
TEST_F(ConverterCommandLineTest, ANewerConverterTakesDosWordsAsAnyOtherInput) {
    const struct {
        std::vector<std::string> arguments;
        const char* plan;
    } cases[] = {
        {{"/?"}, "help"},
        {{"tune", "/?"}, "help"},
        {{"tune"}, "convert dos:tune>beside"},
        {{"--", "tune.mid"}, "convert dos:tune.mid>beside"},
        {{"my-tune"}, "convert dos:my-tune>beside"},
        {{"gone"}, "convert dos:gone>beside"},
        {{"SONG"}, "convert dos:SONG>beside"},  // SONG.MID is not there; SONG is no file either
        {{"./TUNE.MID", "-o", "-"}, "convert host:./TUNE.MID>stdout"},
        {{"tune", "./tune"}, "convert dos:tune>beside host:./tune>beside"},
        {{"my-tune.mid"}, "convert dos:my-tune.mid>beside"},  // the DOS rules' own file
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shape(planConversions(kNewerCommand, c.arguments)), c.plan) << testing::PrintToString(c.arguments);
    }
    // The noun in these messages is the one given in kNewerCommand. An empty line or a blank name
    // is a mistake here, whereas kCommand passes both on as its DOS form.
    for (const auto& [arguments, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{}, "no MIDI file given"},
             {{"   "}, "a blank name is no MIDI file"},
             {{"tune", ""}, "a blank name is no MIDI file"},
             {{"-o", "x.ctv", "tune", "gone"}, "-o names the output of one MIDI file, and 2 are given"},
         }) {
        try {
            // The plan is dropped on purpose: only the exception matters, and reaching the next
            // line is the failure.
            planConversions(kNewerCommand, arguments);
            ADD_FAILURE() << testing::PrintToString(arguments) << " was taken";
        } catch (const UsageError& error) {
            // The expected message is a std::string, so EXPECT_EQ compares the text and not the
            // pointers.
            EXPECT_EQ(error.what(), message) << testing::PrintToString(arguments);
        }
    }
}

// Blanks around the word go, and an extension already there stays: "song.mid" keeps MID though
// "ctv" is offered. Only a dot after the last backslash counts, so "tunes.v2\song" still gets one.
// The name isn't cut to the DOS length or characters here: "my-song" stays whole as MY-SONG.MID.
TEST(DosNameWithExtension, CapitalsAndTheExtensionWhenThereIsNone) {
    EXPECT_EQ(dosNameWithExtension("song", "ctv"), "SONG.CTV");
    EXPECT_EQ(dosNameWithExtension("song.ctv", "ctv"), "SONG.CTV");
    EXPECT_EQ(dosNameWithExtension("song.mid", "ctv"), "SONG.MID");
    EXPECT_EQ(dosNameWithExtension("my-song", "MID"), "MY-SONG.MID");
    EXPECT_EQ(dosNameWithExtension(" song\t", "ctv"), "SONG.CTV");
    EXPECT_EQ(dosNameWithExtension("tunes.v2\\song", "ctv"), "TUNES.V2\\SONG.CTV");
    EXPECT_EQ(dosNameWithExtension("tunes\\song.x", "ctv"), "TUNES\\SONG.X");
}

// Mistakes in the options themselves are told on stderr and leave the exception's text empty;
// mistakes in what the line asks for are told in the exception and leave stderr empty. Each case
// checks both, so a message that came by the wrong way, or by both, would fail.
TEST_F(ConverterCommandLineTest, WrongCommandLines) {
    const struct {
        std::vector<std::string> arguments;
        const char* message;  // ours; getopt_long's own words on stderr
        const char* said;
    } cases[] = {
        {{"-x"}, "", "ctv2mid: invalid option -- 'x'\n"},
        {{"--tempo=90", "song"}, "", "ctv2mid: unrecognized option '--tempo=90'\n"},
        {{"song", "--key"}, "", "ctv2mid: option '--key' requires an argument\n"},
        {{"--help=yes"}, "", "ctv2mid: option '--help' doesn't allow an argument\n"},
        {{"--time", "3/4"}, "no score given", ""},
        {{"--"}, "no score given", ""},
        {{"-o", "out.mid", "song", "my-song"}, "-o names the output of one score, and 2 are given", ""},
        {{"-o", "", "song"}, "-o needs a file name", ""},
    };
    for (const auto& c : cases) {
        testing::internal::CaptureStderr();
        try {
            // The plan is kept so that a line wrongly accepted can be shown in words in the
            // failure.
            const ConverterPlan plan = planConversions(kCommand, c.arguments);
            ADD_FAILURE() << testing::PrintToString(c.arguments) << " was taken as " << shape(plan);
        } catch (const UsageError& error) {
            EXPECT_STREQ(error.what(), c.message) << testing::PrintToString(c.arguments);
        }
        // Reached whether or not the line was refused, so the capture is closed before the next
        // case opens one.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said) << testing::PrintToString(c.arguments);
    }
}

}  // namespace
