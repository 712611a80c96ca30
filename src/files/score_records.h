// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The record rules of score files, shared by the editor and the converter:
// 32-byte records, record 1 the header element, record k + 1 note k. Bytes
// 0..11 are the six fields of a Note, least significant byte first; bytes
// 12..31 the element's text, padded with blanks. There is no count in the
// file: it comes from the file's length.

#include <cstdint>
#include <span>
#include <string>

#include "core/note.h"
#include "platform/dos_files.h"

constexpr int kScoreTextBytes = 20;
constexpr int64_t kMaxScoreElements = 4001;  // the header and 4,000 notes

// The index n of the last element in a file of this length: L / 32 - 1
// rounded to the nearest integer, halves to even. -1 below 16 bytes.
int64_t lastElementIndexForLength(int64_t lengthBytes);

Note decodeRecordNote(const RecordBytes& record);

// Bytes 12..31 with trailing blanks removed, cut before the first zero byte.
std::string decodeRecordText(const RecordBytes& record);

// The record of one element: the note's fields, then the text with trailing
// blanks removed, cut to 20 bytes and padded with blanks.
RecordBytes encodeRecord(const Note& note, const std::string& text);

// Reads the score file (opened for reading only; it must exist) into notes
// (and texts, when given) from element 0 on, as far as the file has records
// and the arrays have room. Returns n by the length rule, which may exceed
// what fitted: the caller decides about over-long files.
int64_t readScoreRecords(const std::string& dosName, std::span<Note> notes, std::span<std::string> texts = {});

// The same from a file opened for reading, which it closes.
int64_t readScoreRecords(DosFile& file, std::span<Note> notes, std::span<std::string> texts = {});

// A piece of the same: elements first, first + 1, ... of a file opened for
// reading whose last element is `last` (lastElementIndexForLength), into
// notes (and texts, when given) from their start, as many as notes holds and
// the file has. Returns how many were read, 0 from first = last + 1 on; the
// file stays open. For a reader that holds one batch of the score at a time.
std::size_t readScoreRecordBatch(DosFile& file, int64_t last, int64_t first, std::span<Note> notes,
                                 std::span<std::string> texts = {});

// The bytes of a score file holding these elements (texts may be shorter
// than notes: missing ones are blank).
std::string encodeScoreImage(std::span<const Note> notes, std::span<const std::string> texts = {});
