#include "files/score_records.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kNoteBytes = 12;

int16_t readLittleEndian(const RecordBytes& record, int offset) {
    return static_cast<int16_t>(static_cast<uint16_t>(record[offset] | (record[offset + 1] << 8)));
}

void writeLittleEndian(RecordBytes& record, int offset, int16_t value) {
    const auto bits = static_cast<uint16_t>(value);
    record[offset] = static_cast<uint8_t>(bits & 0xFF);
    record[offset + 1] = static_cast<uint8_t>(bits >> 8);
}

std::string withoutTrailingBlanks(std::string text) {
    auto last = text.find_last_not_of(' ');
    text.resize(last == std::string::npos ? 0 : last + 1);
    return text;
}

}  // namespace

int64_t lastElementIndexForLength(int64_t lengthBytes) {
    // nearbyint rounds halves to even under the default rounding mode.
    return static_cast<int64_t>(std::nearbyint(static_cast<double>(lengthBytes) / kRecordBytes - 1.0));
}

Note decodeRecordNote(const RecordBytes& record) {
    Note note;
    note.step = readLittleEndian(record, 0);
    note.value = readLittleEndian(record, 2);
    note.dots = readLittleEndian(record, 4);
    note.accidental = readLittleEndian(record, 6);
    note.rest = readLittleEndian(record, 8);
    note.reserved = readLittleEndian(record, 10);
    return note;
}

std::string decodeRecordText(const RecordBytes& record) {
    std::string text(record.begin() + kNoteBytes, record.end());
    text = withoutTrailingBlanks(text);
    auto zero = text.find('\0');
    if (zero != std::string::npos)
        text.resize(zero);
    return text;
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
    const int64_t room = static_cast<int64_t>(notes.size()) - 1;
    const int64_t count = std::min(last, room) + 1;
    // One read for all records; what lies beyond the end reads as 0.
    const std::string bytes =
        count > 0 ? readBytesAt(file, 0, static_cast<std::size_t>(count) * kRecordBytes) : std::string();
    for (int64_t i = 0; i < count; ++i) {
        RecordBytes record{};
        const std::size_t start = static_cast<std::size_t>(i) * kRecordBytes;
        if (start < bytes.size())
            std::copy_n(bytes.begin() + static_cast<std::ptrdiff_t>(start),
                        std::min<std::size_t>(kRecordBytes, bytes.size() - start), record.begin());
        notes[i] = decodeRecordNote(record);
        if (i < static_cast<int64_t>(texts.size()))
            texts[i] = decodeRecordText(record);
    }
    closeDosFile(file);
    return last;
}

std::string encodeScoreImage(std::span<const Note> notes, std::span<const std::string> texts) {
    std::string image;
    image.reserve(notes.size() * kRecordBytes);
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const RecordBytes record = encodeRecord(notes[i], i < texts.size() ? texts[i] : std::string());
        image.append(record.begin(), record.end());
    }
    return image;
}
