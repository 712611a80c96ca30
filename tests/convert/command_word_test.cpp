// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/command_word.h"

#include <gtest/gtest.h>

#include "platform/command_tail.h"

namespace {

// Checks how the program's arguments become one command tail and how numbered words are cut from
// it. setCommandTail replaces a shared tail that commandTail and commandWord read, so each case
// sets it first. The tail stops at a carriage return or after 127 characters, and a trailing space
// can stay.
TEST(CommandTail, JoinedCutTrimmedAndUpperCased) {
    const struct {
        std::vector<std::string> arguments;
        std::string tail;
    } cases[] = {
        {{}, ""},
        {{"song.ctv"}, "SONG.CTV"},
        {{"  ", " my", "song"}, "MY SONG"},
        {{"a\rb"}, "A"},
        {{"\xe8x"}, "\xe8X"},  // only a..z change
        {{std::string(126, 'a'), "bc"}, std::string(126, 'A') + " "},
        {{std::string(200, 'q')}, std::string(127, 'Q')},
    };
    for (const auto& c : cases) {
        setCommandTail(c.arguments);
        EXPECT_EQ(commandTail(), c.tail);
    }
}

// Words count from 1, and a slash or hyphen starts a new word that keeps it: a//b is A, / and /B.
// A number past the last word gives an empty string.
TEST(CommandWord, SplittingRule) {
    const struct {
        const char* tail;
        int word;
        const char* result;
    } cases[] = {
        {"song.ctv", 1, "SONG.CTV"},
        {"a  b", 2, "B"},
        {"my-song", 1, "MY"},
        {"my-song", 2, "-SONG"},
        {"/x file", 1, "/X"},
        {"/x file", 2, "FILE"},
        {"a\tb", 2, "B"},
        {"a", 2, ""},
        {"", 1, ""},
        {"song /?", 2, "/?"},
        {"a//b", 2, "/"},
        {"a//b", 3, "/B"},
    };
    for (const auto& c : cases) {
        setCommandTail({c.tail});
        EXPECT_EQ(commandWord(c.word), c.result) << c.tail << " word " << c.word;
    }
    setCommandTail({});
}

}  // namespace
