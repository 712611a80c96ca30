// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/named_file.h"

#include <dirent.h>
#include <sys/stat.h>

#include <algorithm>
#include <vector>

#include "platform/ascii_case.h"
#include "platform/dos_paths.h"
#include "platform/platform_failure.h"

namespace {

bool existsOnHost(const std::string& path, bool fileOnly) {
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        return ::lstat(path.c_str(), &info) == 0 && !fileOnly;  // a dangling link is still something
    }
    return !fileOnly || S_ISREG(info.st_mode);
}

std::string lowerAscii(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return text;
}

std::size_t lastComponentStart(const std::string& path) {
    const auto slash = path.find_last_of('/');
    return slash == std::string::npos ? 0 : slash + 1;
}

// Where the extension of the last component starts (its dot), leading dots
// of a hidden name not counting; npos for none.
std::size_t extensionDot(const std::string& path) {
    const std::size_t start = lastComponentStart(path);
    const auto firstKept = path.find_first_not_of('.', start);
    const auto dot = path.find_last_of('.');
    if (firstKept == std::string::npos || dot == std::string::npos || dot < firstKept) {
        return std::string::npos;
    }
    return dot;
}

bool hasSmallLetter(const std::string& text) {
    return std::any_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// The argument with "." + extension in any case, from what its directory
// holds; the lower case first, then the capitals, then the first by name.
std::optional<std::string> withExtensionInAnyCase(const std::string& argument, std::string_view extension) {
    const std::string lower = argument + "." + lowerAscii(std::string(extension));
    const std::string upper = argument + "." + upperAscii(std::string(extension));
    for (const std::string& candidate : {lower, upper}) {
        if (existsOnHost(candidate, false)) {
            return candidate;
        }
    }
    const std::size_t start = lastComponentStart(argument);
    const std::string directory = start == 0 ? "." : argument.substr(0, start);
    const std::string base = argument.substr(start) + ".";
    const std::string wanted = upperAscii(std::string(extension));
    std::vector<std::string> found;
    if (DIR* listing = ::opendir(directory.c_str())) {
        while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (name.size() == base.size() + wanted.size() && name.compare(0, base.size(), base) == 0 &&
                upperAscii(name.substr(base.size())) == wanted) {
                found.push_back(name);
            }
        }
        ::closedir(listing);
    }
    if (found.empty()) {
        return std::nullopt;
    }
    std::sort(found.begin(), found.end());
    return argument.substr(0, start) + found.front();
}

}  // namespace

bool dosNameExists(const std::string& dosName) {
    try {
        return locateDosName(dosName, NameMatch::ShortNameFirst).found >= 0;
    } catch (const PlatformFailure&) {
        return false;
    }
}

std::optional<std::string> existingHostFile(const std::string& argument, std::string_view extension) {
    if (argument.empty()) {
        return std::nullopt;
    }
    if (existsOnHost(argument, true)) {
        return argument;
    }
    if (argument.back() != '/') {
        if (auto completed = withExtensionInAnyCase(argument, extension)) {
            return completed;
        }
    }
    if (existsOnHost(argument, false)) {
        return argument;
    }
    return std::nullopt;
}

std::string hostFileToMake(const std::string& argument, std::string_view extension) {
    const auto dot = extensionDot(argument);
    if (dot != std::string::npos && upperAscii(argument.substr(dot + 1)) == upperAscii(std::string(extension))) {
        return argument;
    }
    const std::string name = argument.substr(lastComponentStart(argument));
    const std::string added =
        hasSmallLetter(name) ? lowerAscii(std::string(extension)) : upperAscii(std::string(extension));
    return argument + "." + added;
}

std::string hostFileBeside(const std::string& hostPath, std::string_view extension) {
    const auto dot = extensionDot(hostPath);
    if (dot == std::string::npos) {
        return hostFileToMake(hostPath, extension);
    }
    // Past the old extension's end, small letters when it had any.
    const std::string old = hostPath.substr(dot + 1);
    const std::string upper = upperAscii(std::string(extension));
    const std::string lower = lowerAscii(upper);
    std::string fresh;
    for (std::size_t i = 0; i < upper.size(); ++i) {
        const bool small = i < old.size() ? old[i] >= 'a' && old[i] <= 'z' : hasSmallLetter(old);
        fresh += small ? lower[i] : upper[i];
    }
    return hostPath.substr(0, dot + 1) + fresh;
}

std::string hostBaseName(const std::string& hostPath) {
    const std::size_t start = lastComponentStart(hostPath);
    const auto dot = extensionDot(hostPath);
    return hostPath.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
}

namespace {

// What is there under the name as given, other than a directory (a file,
// a FIFO, a device; a link to one); 0 for nothing. A directory named without
// its "/" still lets the extension find a score beside it.
mode_t thereAsGiven(const std::string& argument) {
    struct stat info {};
    if (argument.empty() || ::stat(argument.c_str(), &info) != 0 || S_ISDIR(info.st_mode)) {
        return 0;
    }
    return info.st_mode;
}

bool sameHostFile(const std::string& first, const std::string& second) {
    struct stat a {};
    struct stat b {};
    return ::stat(first.c_str(), &a) == 0 && ::stat(second.c_str(), &b) == 0 && a.st_dev == b.st_dev &&
           a.st_ino == b.st_ino;
}

// The host file the DOS rules find for a DOS name; empty when none.
std::string dosNameHostFile(const std::string& dosName) {
    try {
        const DosNameOnHost located = locateDosName(dosName, NameMatch::ShortNameFirst);
        return located.found >= 0 ? located.hostPath() : std::string();
    } catch (const PlatformFailure&) {
        return {};
    }
}

}  // namespace

NamedFile classifyNamedFile(const std::string& argument, std::string_view extension, const DosNameRule& dosName) {
    NamedFile named;
    named.argument = argument;
    if (argument == "-") {
        named.form = NamedFile::Form::StandardInput;
        return named;
    }
    auto asHostPath = [&](std::optional<std::string> found) {
        named.form = NamedFile::Form::HostPath;
        named.hostPath = found ? *found : argument;
        named.asGiven = named.hostPath == argument;
        return named;
    };
    const auto first = argument.find_first_not_of(" \t");
    const auto last = argument.find_last_not_of(" \t");
    const std::string word = first == std::string::npos ? std::string() : argument.substr(first, last - first + 1);
    const bool dosWord = argument.find('/') == std::string::npos && word.find_first_of(" \t") == std::string::npos;
    if (const mode_t there = thereAsGiven(argument)) {
        // Only a file can be the DOS rules' own; a FIFO named as given is
        // read as the stream it is.
        if (dosWord && S_ISREG(there) && sameHostFile(dosNameHostFile(dosName(word)), argument)) {
            return named;
        }
        return asHostPath(argument);
    }
    if (!dosWord) {
        return asHostPath(existingHostFile(argument, extension));
    }
    if (word.empty() || dosNameExists(dosName(word))) {
        return named;
    }
    if (auto found = existingHostFile(argument, extension)) {
        return asHostPath(found);
    }
    return named;  // the DOS rules then say what is missing, as they always have
}
