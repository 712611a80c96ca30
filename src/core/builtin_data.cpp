// SPDX-License-Identifier: GPL-3.0-or-later
#include "core/builtin_data.h"

#include <cstdlib>

std::string BuiltinData::readItem() {
    while (line_ < lines_.size() && at_ > lines_[line_].size()) {
        ++line_;
        at_ = 0;
    }
    if (line_ >= lines_.size()) {
        return {};
    }
    const std::string& text = lines_[line_];
    size_t comma = text.find(',', at_);
    if (comma == std::string::npos) {
        comma = text.size();
    }
    std::string item = text.substr(at_, comma - at_);
    at_ = comma + 1;
    // A leading blank is never part of an item; trailing blanks are kept, as
    // the key items carry their comment after them.
    const size_t first = item.find_first_not_of(' ');
    return first == std::string::npos ? std::string{} : item.substr(first);
}

int BuiltinData::readNumber() {
    return std::atoi(readItem().c_str());
}
