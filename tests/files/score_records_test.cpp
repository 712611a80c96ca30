// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/score_records.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <vector>

#include "platform/platform_failure.h"
#include "support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {

// Checks how a score moves between memory and 32-byte records: six little-endian 16-bit fields,
// then 20 bytes of text. The first tests work on lengths and single records in memory; the fixture
// tests write encoded images into a scratch directory, some of them cut short, and read them back
// through the file functions. Element 0 is the header, and the whole-file reader returns the index
// of the last element, not a count. Bytes missing from a partial last record read as zeros.
TEST(ScoreRecords, RecordCountFromLengthRoundsHalvesToEven) {
    // What is rounded is length / 32 - 1, so a half goes to the even index, not the even count: 48
    // gives 0.5 and so 0, 80 gives 1.5 and so 2. An empty file gives -1. No upper limit is
    // applied: 128064 gives 4001, one past the last element of a 4001-element array.
    const struct {
        int64_t length;
        int64_t last;
    } cases[] = {{0, -1},  {15, -1}, {16, 0},  {32, 0},  {48, 0},   {49, 1},    {79, 1},        {80, 2},
                 {112, 2}, {113, 3}, {143, 3}, {144, 4}, {352, 10}, {1600, 49}, {128032, 4000}, {128064, 4001}};
    for (const auto& c : cases)
        EXPECT_EQ(lastElementIndexForLength(c.length), c.last) << c.length;
}

TEST(ScoreRecords, EncodeGivesLittleEndianFieldsAndBlankPaddedText) {
    RecordBytes header = encodeRecord(Note{0, 90, 0, 0, 0, 1}, "");
    RecordBytes expected{0x00, 0x00, 0x5A, 0x00, 0, 0, 0, 0, 0, 0, 0x01, 0x00};
    std::fill(expected.begin() + 12, expected.end(), uint8_t{' '});
    EXPECT_EQ(header, expected);

    // Negative fields are stored in two's complement, -2 as FE FF. The blanks ending "ab   "
    // become the same bytes as the padding, so decoding cannot bring them back.
    RecordBytes restRecord = encodeRecord(Note{-2, 4, 1, 3, -1, 0x1234}, "ab   ");
    EXPECT_EQ(std::vector<uint8_t>(restRecord.begin(), restRecord.begin() + 14),
              (std::vector<uint8_t>{0xFE, 0xFF, 4, 0, 1, 0, 3, 0, 0xFF, 0xFF, 0x34, 0x12, 'a', 'b'}));
    EXPECT_EQ(restRecord[14], ' ');
    RecordBytes longText = encodeRecord(Note{}, std::string(25, 'x'));
    EXPECT_EQ(std::string(longText.begin() + 12, longText.end()), std::string(20, 'x'));
}

TEST(ScoreRecords, DecodeTextDropsTrailingBlanksAndStopsAtZero) {
    RecordBytes record{};
    record[12] = 'O';
    record[13] = 'K';  // then 18 zero bytes
    EXPECT_EQ(decodeRecordText(record), "OK");
    std::fill(record.begin() + 12, record.end(), uint8_t{' '});
    EXPECT_EQ(decodeRecordText(record), "");
    // Text offsets are 12 less than record offsets: the x is at 2, the zero at 8. Trimming removes
    // the eleven blanks after the zero and stops there; the cut then leaves eight characters, five
    // trailing blanks among them.
    record[14] = 'x';
    record[20] = '\0';
    EXPECT_EQ(decodeRecordText(record), "  x     ");  // blanks are trimmed before the cut at zero
    EXPECT_EQ(decodeRecordText(encodeRecord(Note{}, "ab")), "ab");
    Note note{36, 8, 2, 4, -1, -32768};
    EXPECT_EQ(decodeRecordNote(encodeRecord(note, "")), note);
}

class ScoreFileTest : public ::testing::Test {
protected:
    void writeHostFile(const std::string& name, const std::string& bytes) {
        // The temporary stream closes at the end of the statement, so the bytes are written before
        // a test opens the file.
        std::ofstream(root_ / name, std::ios::binary) << bytes;
    }
    ScratchDirectory scratch_;
    // Initialised from scratch_, so it must stay declared after it.
    fs::path root_ = scratch_.path();
};

TEST_F(ScoreFileTest, ReadsNotesAndTextsAndAPartialLastRecord) {
    std::vector<Note> written = {Note{0, 120, 0, 0, 0, 3}, Note{15, 4, 0, 0, 0, 0}, Note{0, 4, 0, 0, -1, 0}};
    std::vector<std::string> texts = {"HEAD", "", "finestra"};
    std::string bytes = encodeScoreImage(written, texts);
    ASSERT_EQ(bytes.size(), 96u);
    // 80 / 32 - 1 is 1.5 and rounds to 2, so this half record still counts as element 2.
    writeHostFile("song.ctv", bytes.substr(0, 80));  // the third record cut to 16 bytes

    std::vector<Note> notes(4001);
    std::vector<std::string> readTexts(4001);
    EXPECT_EQ(readScoreRecords("SONG.CTV", notes, readTexts), 2);
    EXPECT_EQ(notes[0], written[0]);
    EXPECT_EQ(notes[1], written[1]);
    EXPECT_EQ(notes[2], (Note{0, 4, 0, 0, -1, 0}));  // fields intact; only the text was cut
    EXPECT_EQ(readTexts[0], "HEAD");
    EXPECT_EQ(readTexts[2], "fine");  // the four text bytes left, then zeros
    EXPECT_EQ(notes[3], Note{});
}

TEST_F(ScoreFileTest, AFullScoreReadsEveryRecordInPlaceUpToAPartialLastOne) {
    // Every record different, so one read into the wrong element or a buffer
    // reused without being filled shows; the last record keeps 20 bytes:
    // its note and eight bytes of its text.
    std::vector<Note> written;
    std::vector<std::string> texts;
    for (int i = 0; i <= 4000; ++i) {
        // Each value must fit 16 bits: i * 7 reaches 28000 and 0x4000 + i reaches 20384.
        written.push_back(Note{static_cast<int16_t>(i), static_cast<int16_t>(-i), static_cast<int16_t>(i * 7),
                               static_cast<int16_t>(i % 5), static_cast<int16_t>(i % 3 == 0 ? -1 : 0),
                               static_cast<int16_t>(0x4000 + i)});
        texts.push_back("T" + std::to_string(i));
    }
    const std::string bytes = encodeScoreImage(written, texts);
    // 128020 bytes give 3999.625, which rounds to 4000.
    writeHostFile("full.ctv", bytes.substr(0, bytes.size() - 12));

    std::vector<Note> notes(4001);
    std::vector<std::string> readTexts(4001);
    ASSERT_EQ(readScoreRecords("FULL.CTV", notes, readTexts), 4000);
    for (int i = 0; i < 4000; ++i) {
        ASSERT_EQ(notes[i], written[i]) << i;
        ASSERT_EQ(readTexts[i], texts[i]) << i;
    }
    EXPECT_EQ(notes[4000], written[4000]);
    // What is missing reads as 0, so the blanks before it are no trailing ones.
    EXPECT_EQ(readTexts[4000], "T4000   ");
}

TEST_F(ScoreFileTest, BatchesFromAnyElementReadTheSameNotesAsTheWholeFile) {
    std::vector<Note> written;
    for (int i = 0; i <= 700; ++i)
        written.push_back(
            Note{static_cast<int16_t>(i), static_cast<int16_t>(i * 3), 0, 0, 0, static_cast<int16_t>(-i)});
    const std::string bytes = encodeScoreImage(written);
    writeHostFile("parts.ctv", bytes.substr(0, bytes.size() - 12));  // the last record keeps its note
    DosFile file = openForReading("PARTS.CTV");
    const int64_t last = lastElementIndexForLength(dosFileLength(file));
    ASSERT_EQ(last, 700);
    std::vector<Note> batch(300);
    std::vector<Note> read;
    for (int64_t first = 0; first <= last;) {
        const std::size_t count = readScoreRecordBatch(file, last, first, batch);
        // A count of 0 would leave first unchanged and the loop endless, so the test stops here.
        ASSERT_GT(count, 0u);
        read.insert(read.end(), batch.begin(), batch.begin() + static_cast<std::ptrdiff_t>(count));
        first += static_cast<int64_t>(count);
    }
    EXPECT_EQ(readScoreRecordBatch(file, last, last + 1, batch), 0u);
    ASSERT_EQ(read.size(), 701u);
    for (std::size_t i = 0; i <= 700; ++i)
        ASSERT_EQ(read[i], written[i]) << i;
}

TEST_F(ScoreFileTest, StopsWhereTheArrayEndsButReportsTheFullCount) {
    std::vector<Note> written(6, Note{1, 2, 3, 4, 5, 6});
    writeHostFile("long.ctv", encodeScoreImage(written));
    std::vector<Note> notes(3);
    // The result is the file's last index, though only elements 0 to 2 were filled; a caller must
    // bound its loops by its own array size.
    EXPECT_EQ(readScoreRecords("LONG.CTV", notes), 5);
    EXPECT_EQ(notes[2], written[2]);
}

TEST_F(ScoreFileTest, AMissingFileIsNotCreated) {
    std::vector<Note> notes(2);
    EXPECT_THROW(readScoreRecords("NONE.CTV", notes), PlatformFailure);
    EXPECT_TRUE(fs::is_empty(root_));
}

}  // namespace
