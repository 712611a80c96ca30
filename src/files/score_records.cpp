// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/score_records.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Translates between score elements and 32-byte records, and reads or builds whole files of them.
// Reading derives the last index from the file's length, then fetches records in batches through a
// stack buffer and decodes each in place. Encoding lays the records end to end with no count, so
// the length of the image alone tells a later reader how many elements there are.
constexpr int kNoteBytes = 12;

// Records read at a time: a whole score is 4,001 of them (125 KB), of which
// the converter keeps 12 bytes each, so it goes through a small buffer
// rather than into memory of its own.
constexpr std::size_t kRecordsPerRead = 256;

int16_t readLittleEndian(const uint8_t* bytes) {
    // The last cast brings the sign back: bytes FE FF make 0xFFFE, which is -2.
    return static_cast<int16_t>(static_cast<uint16_t>(bytes[0] | (bytes[1] << 8)));
}

Note noteAt(const uint8_t* record) {
    Note note;
    note.step = readLittleEndian(record);
    note.value = readLittleEndian(record + 2);
    note.dots = readLittleEndian(record + 4);
    note.accidental = readLittleEndian(record + 6);
    note.rest = readLittleEndian(record + 8);
    note.reserved = readLittleEndian(record + 10);
    return note;
}

std::string textAt(const uint8_t* record) {
    const char* text = reinterpret_cast<const char*>(record + kNoteBytes);
    // The field has no ending zero when all 20 bytes are used, so the length is carried along and
    // bounds the search below.
    std::size_t length = kScoreTextBytes;
    while (length > 0 && text[length - 1] == ' ')
        --length;
    // Blanks go before the cut at a zero byte: "ab", zeros, blanks keeps "ab".
    const void* zero = std::memchr(text, '\0', length);
    if (zero != nullptr)
        length = static_cast<std::size_t>(static_cast<const char*>(zero) - text);
    return std::string(text, length);
}

void writeLittleEndian(RecordBytes& record, int offset, int16_t value) {
    const auto bits = static_cast<uint16_t>(value);
    record[offset] = static_cast<uint8_t>(bits & 0xFF);
    record[offset + 1] = static_cast<uint8_t>(bits >> 8);
}

std::string withoutTrailingBlanks(std::string text) {
    auto last = text.find_last_not_of(' ');
    // A text that is empty or all blanks has no last character to keep and becomes empty.
    text.resize(last == std::string::npos ? 0 : last + 1);
    return text;
}

}  // namespace

int64_t lastElementIndexForLength(int64_t lengthBytes) {
    // nearbyint rounds halves to even under the default rounding mode.
    return static_cast<int64_t>(std::nearbyint(static_cast<double>(lengthBytes) / kRecordBytes - 1.0));
}

Note decodeRecordNote(const RecordBytes& record) {
    return noteAt(record.data());
}

std::string decodeRecordText(const RecordBytes& record) {
    return textAt(record.data());
}

RecordBytes encodeRecord(const Note& note, const std::string& text) {
    RecordBytes record{};
    writeLittleEndian(record, 0, note.step);
    writeLittleEndian(record, 2, note.value);
    writeLittleEndian(record, 4, note.dots);
    writeLittleEndian(record, 6, note.accidental);
    writeLittleEndian(record, 8, note.rest);
    writeLittleEndian(record, 10, note.reserved);
    std::string field = withoutTrailingBlanks(text);
    // One call does both jobs: a longer text is cut to 20 bytes, a shorter one filled up with
    // blanks.
    field.resize(kScoreTextBytes, ' ');
    std::copy(field.begin(), field.end(), record.begin() + kNoteBytes);
    return record;
}

int64_t readScoreRecords(const std::string& dosName, std::span<Note> notes, std::span<std::string> texts) {
    DosFile file = openForReading(dosName);
    return readScoreRecords(file, notes, texts);
}

int64_t readScoreRecords(DosFile& file, std::span<Note> notes, std::span<std::string> texts) {
    const int64_t last = lastElementIndexForLength(dosFileLength(file));
    // With no record, last is -1 and nothing is read, but the file is still closed. The batch's
    // own count is ignored, because callers need the index by length to notice a file that is too
    // long.
    readScoreRecordBatch(file, last, 0, notes, texts);
    closeDosFile(file);
    return last;
}

std::size_t readScoreRecordBatch(DosFile& file, int64_t last, int64_t first, std::span<Note> notes,
                                 std::span<std::string> texts) {
    if (first > last)
        return 0;
    // The room in notes is the limit for long files: last 4500 from first 0 with 4001 notes reads
    // 4001. Notes beyond the count are left untouched.
    const auto count = static_cast<std::size_t>(std::min<int64_t>(last - first + 1, std::ssize(notes)));
    uint8_t buffer[kRecordsPerRead * kRecordBytes];
    for (std::size_t done = 0; done < count; done += kRecordsPerRead) {
        // The last round takes what is left: 4001 records go as 15 reads of 256 and one of 161.
        const std::size_t records = std::min(count - done, kRecordsPerRead);
        const std::size_t wanted = records * kRecordBytes;
        // The place in the file counts from first, the places in the arrays from 0: first 256 and
        // done 256 read at byte 16384 but fill notes from 256.
        const int64_t offset = (first + static_cast<int64_t>(done)) * kRecordBytes;
        // A file of 80 bytes has last index 2, so 96 bytes are wanted and 80 exist; the third
        // record keeps its note fields and four bytes of text.
        const std::size_t got = readBytesInto(file, offset, buffer, wanted);
        // What lies beyond the end of the file reads as 0.
        std::memset(buffer + got, 0, wanted - got);
        for (std::size_t k = 0; k < records; ++k) {
            const uint8_t* record = buffer + k * kRecordBytes;
            notes[done + k] = noteAt(record);
            if (done + k < texts.size())
                texts[done + k] = textAt(record);
        }
    }
    return count;
}

std::string encodeScoreImage(std::span<const Note> notes, std::span<const std::string> texts) {
    std::string image;
    image.reserve(notes.size() * kRecordBytes);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        // The notes alone decide how many records there are. Four elements make 128 bytes, from
        // which the length rule gives back last index 3.
        const RecordBytes record = encodeRecord(notes[i], i < texts.size() ? texts[i] : std::string());
        image.append(record.begin(), record.end());
    }
    return image;
}
