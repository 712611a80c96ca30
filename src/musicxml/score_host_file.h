#pragma once
// A score file named by a host path, read by the record rules the editor and
// the converter share: elements 0..n, n from the file's length.

#include <string>
#include <vector>

#include "core/note.h"

// The elements the file holds (header first), at most one more than a score
// has room for, so that an over-long file can be told apart; empty when the
// file holds no record. lastInFile receives n by the length rule. Throws
// std::runtime_error with the system's reason when the file cannot be read.
std::vector<Note> readHostScoreFile(const std::string& hostPath, long long& lastInFile);
