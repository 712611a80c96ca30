// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/command_tail.h"

#include <cstdio>

#include "platform/ascii_case.h"

namespace {

std::string storedTail;

}  // namespace

void setCommandTail(const std::vector<std::string>& arguments) {
    storedTail = commandTailFrom(arguments);
}

std::string commandTailFrom(const std::vector<std::string>& arguments) {
    std::string joined;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0)
            joined += ' ';
        joined += arguments[i];
    }
    // The cut comes before the blanks go, so leading blanks use up the limit: 3 blanks and 130
    // letters leave 124 letters.
    if (joined.size() > kMaxCommandTail)
        joined.resize(kMaxCommandTail);
    std::size_t start = joined.find_first_not_of(' ');
    // A tail of blanks alone becomes empty here, as substr would throw on npos.
    joined = start == std::string::npos ? std::string() : joined.substr(start);
    // The explicit length 2 keeps the NUL in the search set; without it the literal would end
    // there and only CR be found.
    std::size_t end = joined.find_first_of(std::string("\r\0", 2));
    if (end != std::string::npos)
        joined.resize(end);
    return upperAscii(joined);
}

void setCommandTailFromMain(int argc, char** argv) {
    std::vector<std::string> arguments;
    for (int i = 1; i < argc; ++i)
        arguments.emplace_back(argv[i]);
    setCommandTail(arguments);
}

const std::string& commandTail() {
    return storedTail;
}

void writeConsoleLine(const std::string& line) {
    // Written by length, so a NUL inside the line does not end it.
    std::fwrite(line.data(), 1, line.size(), stdout);
    std::fputs("\r\n", stdout);
    std::fflush(stdout);
}

void writeConsoleFailure(const std::string& line) {
    std::fprintf(stderr, "%s\n", line.c_str());
    std::fflush(stderr);
}
