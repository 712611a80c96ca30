// What a converter's command line asks for: the old DOS form, help,
// version, or scores to convert and where their output goes; and the
// command lines refused as wrong.

#include "cli/converter_command_line.h"

#include <gtest/gtest.h>

#include "convert/main_flow.h"
#include "support/scratch_directory.h"

namespace {

const ConverterCommand kCommand{"ctv2mid", "ctv", {{"time", 0, true}, {"key", 0, true}}, dosScoreName};

std::string dosMidiName(const std::string& word) {
    return dosNameWithExtension(word, "MID");
}

// A converter with no DOS command line of its own, reading MIDI files.
const ConverterCommand kNewerCommand{"mid2ctv", "mid", {}, dosMidiName, false, "MIDI file"};

// The plan in words: the kind, then the DOS arguments or each job as
// form:argument>output.
std::string shape(const ConverterPlan& plan) {
    switch (plan.kind) {
        case ConverterPlan::Kind::Help:
            return "help";
        case ConverterPlan::Kind::Version:
            return "version";
        case ConverterPlan::Kind::DosForm: {
            std::string text = "dos";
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
        const bool host = job.input.form == NamedFile::Form::HostPath;
        text += std::string(" ") + (host ? "host:" + job.input.hostPath : "dos:" + job.input.argument) + ">";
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
    void SetUp() override {
        writeHostFile("SONG.CTV", "x");
        writeHostFile("my-song.ctv", "x");
        writeHostFile("My Song.ctv", "x");
        writeHostFile("TUNE.MID", "x");
        writeHostFile("my-tune.mid", "x");
    }
    ScratchDirectory scratch;
};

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
        {{"-"}, "dos [-]"},
        {{"--", "song"}, "dos [song]"},
        {{"sub\\song"}, "dos [sub\\song]"},
        // Help and version, whatever else is there.
        {{"-h"}, "help"},
        {{"--help", "song", "gone"}, "help"},
        {{"song", "--version"}, "version"},
        {{"--version", "--help"}, "help"},
        // Scores to convert: host paths, several, options, -o.
        {{"my-song"}, "convert host:my-song.ctv>beside"},
        {{"./song"}, "convert host:./song>beside"},
        {{"My Song"}, "convert host:My Song.ctv>beside"},
        {{"song", "my-song", "gone"}, "convert dos:song>beside host:my-song.ctv>beside dos:gone>beside"},
        {{"--time", "3/4", "song"}, "convert dos:song>beside"},
        {{"song", "--key=D"}, "convert dos:song>beside"},
        {{"-o", "out.mid", "song"}, "convert dos:song>out.mid"},
        {{"--output=x/out.mid", "./SONG.CTV"}, "convert host:./SONG.CTV>x/out.mid"},
        {{"-o", "-", "song"}, "convert dos:song>stdout"},
        {{"-o-", "My Song.ctv"}, "convert host:My Song.ctv>stdout"},
        {{"--", "-o", "song"}, "convert dos:-o>beside dos:song>beside"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shape(planConversions(kCommand, c.arguments)), c.plan) << testing::PrintToString(c.arguments);
    }
}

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
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shape(planConversions(kNewerCommand, c.arguments)), c.plan) << testing::PrintToString(c.arguments);
    }
    for (const auto& [arguments, message] : std::vector<std::pair<std::vector<std::string>, std::string>>{
             {{}, "no MIDI file given"},
             {{"   "}, "a blank name is no MIDI file"},
             {{"tune", ""}, "a blank name is no MIDI file"},
             {{"-o", "x.ctv", "tune", "gone"}, "-o names the output of one MIDI file, and 2 are given"},
         }) {
        try {
            planConversions(kNewerCommand, arguments);
            ADD_FAILURE() << testing::PrintToString(arguments) << " was taken";
        } catch (const UsageError& error) {
            EXPECT_EQ(error.what(), message) << testing::PrintToString(arguments);
        }
    }
}

TEST(DosNameWithExtension, CapitalsAndTheExtensionWhenThereIsNone) {
    EXPECT_EQ(dosNameWithExtension("song", "ctv"), "SONG.CTV");
    EXPECT_EQ(dosNameWithExtension("song.ctv", "ctv"), "SONG.CTV");
    EXPECT_EQ(dosNameWithExtension("song.mid", "ctv"), "SONG.MID");
    EXPECT_EQ(dosNameWithExtension("my-song", "MID"), "MY-SONG.MID");
    EXPECT_EQ(dosNameWithExtension(" song\t", "ctv"), "SONG.CTV");
    EXPECT_EQ(dosNameWithExtension("tunes.v2\\song", "ctv"), "TUNES.V2\\SONG.CTV");
    EXPECT_EQ(dosNameWithExtension("tunes\\song.x", "ctv"), "TUNES\\SONG.X");
}

TEST_F(ConverterCommandLineTest, WrongCommandLines) {
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"-x"}, "unknown option '-x'"},
        {{"--tempo=90", "song"}, "unknown option '--tempo'"},
        {{"--time", "3/4"}, "no score given"},
        {{"--"}, "no score given"},
        {{"-o", "out.mid", "song", "my-song"}, "-o names the output of one score, and 2 are given"},
        {{"-o", "", "song"}, "-o needs a file name"},
        {{"song", "--key"}, "option '--key' needs a value"},
    };
    for (const auto& c : cases) {
        try {
            const ConverterPlan plan = planConversions(kCommand, c.arguments);
            ADD_FAILURE() << testing::PrintToString(c.arguments) << " was taken as " << shape(plan);
        } catch (const UsageError& error) {
            EXPECT_STREQ(error.what(), c.message) << testing::PrintToString(c.arguments);
        }
    }
}

}  // namespace
