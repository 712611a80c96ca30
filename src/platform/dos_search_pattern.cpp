// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dos_search_pattern.h"

#include <array>

#include "platform/ascii_case.h"

namespace {

// Turns the pattern and the name into fixed 11-character entries with spread, so that matching is
// a plain comparison position by position with no backtracking over "*". The test for a free
// extension reads the same entry from position 8 on.
constexpr size_t kBaseChars = 8;
constexpr size_t kExtensionChars = 3;
using EntryName = std::array<char, kBaseChars + kExtensionChars>;

void spreadPart(const std::string& part, char* out, size_t width) {
    size_t i = 0;
    for (char c : part) {
        // What exceeds the part is dropped: a base "SONGBOOK1" counts as SONGBOOK.
        if (i == width) {
            break;
        }
        if (c == '*') {
            while (i < width) {
                out[i++] = '?';
            }
            break;
        }
        out[i++] = upperAscii(c);
    }
    while (i < width) {
        out[i++] = ' ';
    }
}

// "." and ".." have no extension: the dots are their base.
EntryName spread(const std::string& text) {
    EntryName entry{};
    const bool dotsOnly = text == "." || text == "..";
    const size_t dot = dotsOnly ? std::string::npos : text.find('.');
    spreadPart(text.substr(0, dot), entry.data(), kBaseChars);
    // Without a dot the extension is three blanks, so "*" matches "README" but not "SONG.CTV".
    spreadPart(dot == std::string::npos ? std::string() : text.substr(dot + 1), entry.data() + kBaseChars,
               kExtensionChars);
    return entry;
}

}  // namespace

bool matchesDosPattern(const std::string& pattern, const std::string& name) {
    const EntryName wanted = spread(pattern);
    const EntryName actual = spread(name);
    for (size_t i = 0; i < wanted.size(); ++i) {
        if (wanted[i] != '?' && wanted[i] != actual[i]) {
            return false;
        }
    }
    return true;
}

bool patternTakesAnyExtension(const std::string& pattern) {
    const EntryName wanted = spread(pattern);
    for (size_t i = kBaseChars; i < wanted.size(); ++i) {
        if (wanted[i] != '?') {
            return false;
        }
    }
    return true;
}
