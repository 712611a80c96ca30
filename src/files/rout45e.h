// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Unit ROUT45E: the directory search over DOS find first / find next, with
// an acceptance rule of its own on top of DOS's.

#include <cstdint>
#include <string>
#include <vector>

inline constexpr uint16_t kFindRecordBytes = 128;

// The transfer area of every search, in the data segment of the emulated
// memory; reserved on first use. Returns its offset.
uint16_t findRecord();
// The attribute mask of the last find first.
extern uint16_t searchMask;

// With a pattern, starts a new search with the mask; with an empty pattern,
// continues the last one. Returns the next accepted name (empty when there
// is none) and puts a copy of the 128-byte find record in recordCopy (empty
// when there is none). "." and ".." are never accepted.
std::string findEntry(const std::string& pattern, uint16_t mask, std::vector<uint8_t>& recordCopy);

// Forgets the reservation in emulated memory; call after resetMemory.
void resetDirectorySearch();
