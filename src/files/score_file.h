// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Moving a whole Score to and from a score file (".CTV"): one 32-byte record
// for the header element and one for each note.

#include <sys/types.h>

#include <cstdint>
#include <string>

#include "core/score_model.h"
#include "platform/dos_files.h"

// The bytes a score file of the score holds: elements 0..noteCount.
std::string scoreImage(const Score& from);

// Writes elements 0..noteCount of notes and texts to the file, replacing
// what it held; the old file stays as it was if anything fails. A name that
// is another file's alias makes a new file of that name (dos_files.h).
// Raises PlatformFailure.
void writeScoreFile(const Score& from, const std::string& path);

// The same, into the host file already found for path (locateDosName);
// failures name path.
void writeScoreFileToHost(const Score& from, const std::string& hostPath, const std::string& path);

// The same into a new host file, which replaces nothing: false, with
// nothing written, when a file of that name exists. Raises PlatformFailure.
bool writeNewScoreFile(const Score& from, const std::string& hostPath, mode_t mode = 0666);

// Reads the records of the file into notes and texts from element 0 on (at
// most up to element 4000) and returns the index of the last element read,
// -1 when the file holds no record. Sets nothing else. lastInFile, when
// given, receives the index the file's length gives, which is higher for a
// file with more records than a score holds. Raises PlatformFailure.
int readScoreFile(const std::string& path, Score& into, int64_t* lastInFile = nullptr);

// The same from the host file already found for path; failures name path.
int readScoreFileFromHost(const std::string& hostPath, const std::string& path, Score& into,
                          int64_t* lastInFile = nullptr);

// The same from a file opened for reading, which it closes.
int readScoreFile(DosFile& file, Score& into, int64_t* lastInFile = nullptr);
