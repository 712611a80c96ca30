// SPDX-License-Identifier: GPL-3.0-or-later
// Options read as every GNU program reads them: each form of a command line
// and what it gives, and the mistakes refused in getopt_long's own words.

#include "cli/command_options.h"

#include <gtest/gtest.h>

namespace {

// Each entry is the long name, the short letter (0 for none) and whether it takes a value. "time"
// and "track" both begin with "t" so that "--t" is ambiguous, while "--ti" and "--tr" each fit
// just one.
const OptionSpec kSpecs[] = {
    {"help", 'h', false}, {"output", 'o', true}, {"time", 0, true},
    {"track", 0, true},   {"force", 'f', false}, {"no-mouse", 0, false},
};

// The options as "name=value" words, then "|", then the operands.
std::string shape(const ParsedArguments& parsed) {
    // An option without a value still prints its "=", so "-h" gives "help= |", and so does an
    // option given an empty value. The options keep the order in which the parser lists them,
    // which lets a case check order and repeats too.
    std::string text;
    for (const auto& option : parsed.options) {
        text += option.name + "=" + option.value + " ";
    }
    text += "|";
    for (const auto& operand : parsed.operands) {
        text += " " + operand;
    }
    return text;
}

// Each case is compared as one string, so a word that lands on the wrong side of "|" shows up at
// once. "-fo x.ctv a" gives "force= output=x.ctv | a": the last letter of a combined group may
// take the next word as its value.
TEST(CommandOptions, FormsOfOptionsAndOperands) {
    const struct {
        std::vector<std::string> arguments;
        const char* parsed;
    } cases[] = {
        {{}, "|"},
        {{"song"}, "| song"},
        {{"-h"}, "help= |"},
        {{"--help", "a", "b"}, "help= | a b"},
        {{"-o", "out.mid", "song"}, "output=out.mid | song"},
        {{"-oout.mid", "song"}, "output=out.mid | song"},
        {{"--output", "out.mid", "song"}, "output=out.mid | song"},
        {{"--output=out.mid", "song"}, "output=out.mid | song"},
        {{"--output=", "song"}, "output= | song"},
        {{"-o", "-", "song"}, "output=- | song"},
        // Unique abbreviations, and short options combined.
        {{"--out=x", "--he"}, "output=x help= |"},
        {{"--ti", "3/4", "--tr=2"}, "time=3/4 track=2 |"},
        {{"--no", "x"}, "no-mouse= | x"},
        {{"-fh"}, "force= help= |"},
        {{"-fo", "x.ctv", "a"}, "force= output=x.ctv | a"},
        {{"-fox.ctv", "a"}, "force= output=x.ctv | a"},
        // Options after operands; "--" ends them; "-" is an operand.
        {{"song", "--time", "3/4"}, "time=3/4 | song"},
        {{"--time=6/8", "--time=3/4"}, "time=6/8 time=3/4 |"},
        {{"-"}, "| -"},
        {{"--", "-h", "--time"}, "| -h --time"},
        {{"a", "--", "--"}, "| a --"},
        {{"-o", "--", "x"}, "output=-- | x"},
        {{"--no-mouse", "My Song.ctv"}, "no-mouse= | My Song.ctv"},
        {{"sub\\song", "/abs/x.ctv"}, "| sub\\song /abs/x.ctv"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shape(parseArguments("prog", c.arguments, kSpecs)), c.parsed) << testing::PrintToString(c.arguments);
    }
}

TEST(CommandOptions, TheLastOfARepeatedOptionCounts) {
    const ParsedArguments parsed = parseArguments("prog", {"--time=6/8", "-h", "--time", "3/4"}, kSpecs);
    // This has to be an ASSERT: it ends the test on a null pointer, which the next line would
    // dereference.
    ASSERT_NE(parsed.last("time"), nullptr);
    EXPECT_EQ(*parsed.last("time"), "3/4");
    EXPECT_TRUE(parsed.has("help"));
    EXPECT_FALSE(parsed.has("output"));
    // An option that was not given yields null, not an empty string, so it can be told from
    // "--output=".
    EXPECT_EQ(parsed.last("output"), nullptr);
}

// The text goes to stderr, under the program name passed in, and the exception carries none.
TEST(CommandOptions, MistakesAreRefusedInGetoptsWords) {
    const struct {
        std::vector<std::string> arguments;
        const char* said;
    } cases[] = {
        {{"-x"}, "prog: invalid option -- 'x'\n"},
        {{"--version"}, "prog: unrecognized option '--version'\n"},
        {{"--x"}, "prog: unrecognized option '--x'\n"},
        {{"--t", "x"}, "prog: option '--t' is ambiguous; possibilities: '--time' '--track'\n"},
        {{"-hx"}, "prog: invalid option -- 'x'\n"},
        {{"--help=yes"}, "prog: option '--help' doesn't allow an argument\n"},
        {{"song", "-o"}, "prog: option requires an argument -- 'o'\n"},
        {{"--time"}, "prog: option '--time' requires an argument\n"},
    };
    for (const auto& c : cases) {
        // Capturing starts anew for each case, so one case's message can't count for another.
        testing::internal::CaptureStderr();
        try {
            parseArguments("prog", c.arguments, kSpecs);
            // ADD_FAILURE records the failure and goes on, so the capture is still closed below
            // and the remaining cases run.
            ADD_FAILURE() << testing::PrintToString(c.arguments) << " was taken";
        } catch (const UsageError& error) {
            EXPECT_STREQ(error.what(), "");
        }
        // The whole of stderr is compared, so a second message or a missing line end fails as
        // well.
        EXPECT_EQ(testing::internal::GetCapturedStderr(), c.said) << testing::PrintToString(c.arguments);
    }
    // Each command line is read afresh after a wrong one.
    EXPECT_EQ(shape(parseArguments("prog", {"-h", "a"}, kSpecs)), "help= | a");
}

}  // namespace
