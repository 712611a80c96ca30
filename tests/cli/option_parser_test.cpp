// Ordinary options: what each form of a command line gives, and the
// mistakes that are refused with a message.

#include "cli/option_parser.h"

#include <gtest/gtest.h>

namespace {

// "help" and "output" also have a short letter; 0 means that an option has only its long name. Two
// take a value and two don't, so both kinds can be misused below.
const OptionSpec kSpecs[] = {
    {"help", 'h', false},
    {"output", 'o', true},
    {"time", 0, true},
    {"no-mouse", 0, false},
};

// The options as "name=value" words, then "|", then the operands.
std::string shape(const ParsedArguments& parsed) {
    // A flag prints with nothing after its "=", the same as an option whose value is empty:
    // "--output=" gives "output= ".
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

// Operands may stand before options: "song --time 3/4" gives "time=3/4 | song". Only the first
// "--" is swallowed, so "a -- --" leaves the operands "a" and "--".
TEST(OptionParser, FormsOfOptionsAndOperands) {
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
        {{"song", "--time", "3/4"}, "time=3/4 | song"},
        {{"--time=6/8", "--time=3/4"}, "time=6/8 time=3/4 |"},
        {{"-"}, "| -"},
        {{"--", "-h", "--time"}, "| -h --time"},
        {{"a", "--", "--"}, "| a --"},
        {{"--no-mouse", "My Song.ctv"}, "no-mouse= | My Song.ctv"},
        {{"sub\\song", "/abs/x.ctv"}, "| sub\\song /abs/x.ctv"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(shape(parseArguments(c.arguments, kSpecs)), c.parsed) << testing::PrintToString(c.arguments);
    }
}

TEST(OptionParser, TheLastOfARepeatedOptionCounts) {
    const ParsedArguments parsed = parseArguments({"--time=6/8", "-h", "--time", "3/4"}, kSpecs);
    // Ends the test if the option is missing, since the next line dereferences the pointer.
    ASSERT_NE(parsed.last("time"), nullptr);
    EXPECT_EQ(*parsed.last("time"), "3/4");
    EXPECT_TRUE(parsed.has("help"));
    EXPECT_FALSE(parsed.has("output"));
    EXPECT_EQ(parsed.last("output"), nullptr);
}

// Here the exception itself carries the message. Long names must be written in full, so "--out" is
// unknown, and short flags can't be combined: "-hx" is refused as one word. A missing value is
// told under the long name, even when "-o" was typed.
TEST(OptionParser, MistakesAreRefusedWithWhatIsWrong) {
    const struct {
        std::vector<std::string> arguments;
        const char* message;
    } cases[] = {
        {{"-x"}, "unknown option '-x'"},
        {{"--version"}, "unknown option '--version'"},
        {{"--out", "x"}, "unknown option '--out'"},
        {{"-hx"}, "unknown option '-hx'"},
        {{"--help=yes"}, "option '--help' takes no value"},
        {{"song", "-o"}, "option '--output' needs a value"},
        {{"--time"}, "option '--time' needs a value"},
    };
    for (const auto& c : cases) {
        try {
            parseArguments(c.arguments, kSpecs);
            // Reached only if nothing was thrown; the failure is recorded and the other cases
            // still run.
            ADD_FAILURE() << testing::PrintToString(c.arguments) << " was taken";
        } catch (const UsageError& error) {
            // Both sides are C strings, so EXPECT_STREQ is needed to compare the text and not the
            // addresses.
            EXPECT_STREQ(error.what(), c.message);
        }
    }
}

}  // namespace
