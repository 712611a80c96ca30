// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Reads the program's built-in text forms item by item: items on a line are
// separated by commas, blanks around an item are dropped.

#include <string>
#include <vector>

class BuiltinData {
public:
    explicit BuiltinData(std::vector<std::string> lines) : lines_(std::move(lines)) {}
    // The next item, or an empty text when the data has run out.
    std::string readItem();
    int readNumber();

private:
    std::vector<std::string> lines_;
    size_t line_ = 0;
    size_t at_ = 0;
};
