// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A file named on a command line: "-" for standard input, a host path
// (./song.ctv, /home/me/tune, "My Song.ctv", my-song.ctv) or a word in DOS
// form (SONG, song.ctv, TUNES\SONG, read by the DOS rules: capitals, "\",
// names matched ignoring case, each part cut to 8.3). A name that is there
// as given is that file, whatever the DOS rules would make of it; it stays a
// DOS word only when they lead to that very file (song.ctv for SONG.CTV), so
// that the old command line keeps its results. The DOS rules serve a name
// that is not there as given, and a host file with the extension added
// serves a word they find nothing for.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

struct NamedFile {
    enum class Form { DosWord, HostPath, StandardInput };
    Form form = Form::DosWord;
    std::string argument;  // as given
    std::string hostPath;  // for a host path: the file it names, or the argument when nothing is there
    // The host path is the argument itself, not completed nor found by the
    // DOS rules: a FIFO there is what the user named, to be read as a stream.
    bool asGiven = false;
};

// The DOS name a word stands for, extension included: ctv2mid reads
// SONG.CTV for "song".
using DosNameRule = std::function<std::string(const std::string& word)>;

// extension: the one a name given without it is completed with ("ctv").
NamedFile classifyNamedFile(const std::string& argument, std::string_view extension, const DosNameRule& dosName);

// Whether the DOS rules find a file (or anything else) for the DOS name.
bool dosNameExists(const std::string& dosName);

// The host path an argument names: itself when it is a file; else itself
// with "." and the extension in any case ("tune" finds tune.ctv or
// tune.CTV, the lower case first); else itself when anything at all is
// there (a directory, a FIFO: opening it says what it is). nullopt when
// nothing is.
std::optional<std::string> existingHostFile(const std::string& argument, std::string_view extension);

// Where a new file of that name goes: the argument itself when it ends in
// the extension (any case), else with the extension added, in capitals when
// the name has no small letter ("NEW" gives NEW.CTV, "new" new.ctv).
std::string hostFileToMake(const std::string& argument, std::string_view extension);

// The file beside a host file with its extension replaced, each letter in
// the case of the old extension's letter at its place ("Song.Ctv" gives
// Song.Mid), past its end small when it has small letters; a name without
// extension takes it as hostFileToMake would.
std::string hostFileBeside(const std::string& hostPath, std::string_view extension);

// The last component of a host path without its extension: "Green Sleeves"
// for "/tunes/Green Sleeves.ctv".
std::string hostBaseName(const std::string& hostPath);
