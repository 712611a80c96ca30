#include "convert/command_word.h"

#include "platform/command_tail.h"

std::string commandWord(int wordNumber) {
    int counter = 0;
    bool betweenWords = true;
    std::string result;
    for (char c : commandTail()) {
        if (c == ' ' || c == '\t') {
            betweenWords = true;
        } else if (c == '/' || c == '-') {
            ++counter;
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
