// SPDX-License-Identifier: GPL-3.0-or-later
#include "hostio/output_path.h"

#include <sys/stat.h>

#include <cctype>

std::string outputPathBeside(const std::string& input, const std::string& extension, bool matchCase) {
    const std::size_t nameStart = input.find_last_of('/') + 1;  // npos + 1 is 0
    const std::size_t dot = input.find_last_of('.');
    // The dot must lie beyond the first character of the name. In "dir.d/song" the dot is at 3 and
    // the name starts at 6, and in ".song" both are 0, so neither has an extension.
    const bool hasExtension = dot != std::string::npos && dot > nameStart;
    const std::string stem = hasExtension ? input.substr(0, dot) : input;
    bool upper = false;
    if (hasExtension && matchCase) {
        upper = true;
        bool anyLetter = false;
        for (std::size_t i = dot + 1; i < input.size(); ++i) {
            const auto c = static_cast<unsigned char>(input[i]);
            if (std::isalpha(c)) {
                anyLetter = true;
                upper = upper && std::isupper(c);
            }
        }
        // An extension without letters, such as ".123", would otherwise count as capitals. One
        // small letter, as in ".Mid", is enough to make it false.
        upper = upper && anyLetter;
    }
    std::string result = stem + extension;
    if (upper) {
        for (std::size_t i = stem.size(); i < result.size(); ++i)
            result[i] = static_cast<char>(std::toupper(static_cast<unsigned char>(result[i])));
    }
    return result;
}

bool sameExistingFile(const std::string& first, const std::string& second) {
    struct stat a {};
    struct stat b {};
    // stat follows links and the inode is compared, so two different spellings or hard links of
    // one file count as the same.
    if (::stat(first.c_str(), &a) != 0 || ::stat(second.c_str(), &b) != 0)
        return false;
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}
