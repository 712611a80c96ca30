// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/command_word.h"

#include "platform/command_tail.h"

std::string commandWord(int wordNumber) {
    return commandWordIn(commandTail(), wordNumber);
}

// Goes through the tail once, counting words as they begin and collecting the characters of the
// one asked for. "SONG/X -Y" has three: "SONG", "/X" and "-Y".
std::string commandWordIn(const std::string& tail, int wordNumber) {
    int counter = 0;
    bool betweenWords = true;
    std::string result;
    for (char c : tail) {
        if (c == ' ' || c == '\t') {
            betweenWords = true;
        } else if (c == '/' || c == '-') {
            ++counter;
            // Cleared so that what follows joins the mark instead of starting a word of its own:
            // "/?" is one word.
            betweenWords = false;
            if (counter == wordNumber)
                result = std::string(1, c);
        } else {
            if (betweenWords) {
                ++counter;
                betweenWords = false;
            }
            if (counter == wordNumber)
                result += c;
        }
    }
    return result;
}
