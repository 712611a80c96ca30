// SPDX-License-Identifier: GPL-3.0-or-later
// Score files by their bytes: the record layout, the text rules, the record
// count from the length, and whole-score round trips.

#include "files/score_file.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/platform_failure.h"
#include "support/score_bytes.h"
#include "support/scratch_directory.h"

namespace {

// Pins the on-disk form of a score by writing scores and comparing raw bytes, and by reading
// hand-built bytes back. A file is a run of 32-byte records: six 16-bit little-endian fields, then
// 20 bytes of text, so element k starts at byte 32 * k and element 0 is the header. readScoreFile
// returns the index of the last element, not a count, and the tests set noteCount themselves
// before writing notes out. An offset such as 320 in a check is therefore element 10.
const std::string kBlanks20(20, ' ');

std::unique_ptr<Score> emptyScore(int16_t tempo = 90, int16_t clef = 1) {
    auto s = std::make_unique<Score>();
    // The header travels as an ordinary Note: tempo in the second field, clef in the sixth.
    // noteCount keeps its initial value, so a test that wants notes written must set it.
    s->notes[0] = Note{0, tempo, 0, 0, 0, clef};
    return s;
}

class ScoreFileBytesTest : public ::testing::Test {
protected:
    // gtest builds a new fixture for each test, so this member lives for one test only. The
    // hostListing checks name a single file and rely on starting from an empty directory.
    ScratchDirectory scratch;
};

TEST_F(ScoreFileBytesTest, NewEmptyScoreIsOneHeaderRecord) {
    writeScoreFile(*emptyScore(), "SONG.CTV");
    EXPECT_EQ(readHostFile("SONG.CTV"), noteBytes({0, 0x5A, 0, 0, 0, 1}) + kBlanks20);
}

TEST_F(ScoreFileBytesTest, NotesFollowTheHeaderFieldByFieldLittleEndian) {
    auto s = emptyScore(120, 6);
    s->notes[1] = Note{15, 4, 0, 0, -1, 0};    // a rest in record 2
    s->notes[2] = Note{36, 9, 2, 4, 0, -300};  // reserved carried as it is
    s->noteCount = 2;
    writeScoreFile(*s, "REST.CTV");
    const std::string bytes = readHostFile("REST.CTV");
    // Header plus two notes: 3 * 32 = 96. The -1 is the fifth field of element 1, at 32 + 4 * 2 =
    // 40, and is stored as FF FF.
    ASSERT_EQ(bytes.size(), 96u);
    EXPECT_EQ(static_cast<uint8_t>(bytes[40]), 0xFF);
    EXPECT_EQ(static_cast<uint8_t>(bytes[41]), 0xFF);
    EXPECT_EQ(bytes.substr(32, 12), noteBytes({15, 4, 0, 0, -1, 0}));
    EXPECT_EQ(bytes.substr(64, 12), noteBytes({36, 9, 2, 4, 0, -300}));
    EXPECT_EQ(bytes.substr(0, 12), noteBytes({0, 120, 0, 0, 0, 6}));
}

TEST_F(ScoreFileBytesTest, SavingFewerNotesOverALongerFileLeavesExactlyTheNewRecords) {
    auto s = emptyScore();
    for (int i = 1; i <= 50; ++i) {
        s->notes[i] = Note{static_cast<int16_t>(i % 36 + 1), 4, 0, 0, 0, 0};
    }
    s->noteCount = 50;
    writeScoreFile(*s, "LONG.CTV");
    ASSERT_EQ(readHostFile("LONG.CTV").size(), 51u * 32);
    // Only the count drops; notes 11 to 50 are still in memory and in the old file, and neither
    // may reach the result. That leaves 11 * 32 = 352 bytes, with element 10 (step 10 % 36 + 1 =
    // 11) last.
    s->noteCount = 10;
    writeScoreFile(*s, "LONG.CTV");
    const std::string bytes = readHostFile("LONG.CTV");
    EXPECT_EQ(bytes.size(), 352u);
    EXPECT_EQ(bytes.substr(320, 12), noteBytes({11, 4, 0, 0, 0, 0}));
    EXPECT_EQ(hostListing(), "LONG.CTV");  // no temporary file left behind
}

TEST_F(ScoreFileBytesTest, RecordCountComesFromTheLengthRoundedHalfToEven) {
    struct Case {
        size_t length;
        int last;
    };
    // The index is length / 32 - 1, rounded half to even after the subtraction. 48 gives 0.5 and
    // so 0, while 80 gives 1.5 and so 2; rounding before subtracting would turn 48 into 1. -1
    // means not even a header.
    const Case cases[] = {{0, -1}, {15, -1}, {16, 0},  {32, 0},  {48, 0},  {49, 1},
                          {79, 1}, {80, 2},  {112, 2}, {113, 3}, {143, 3}, {160, 4}};
    for (const Case& c : cases) {
        std::string bytes;
        for (size_t i = 0; i < c.length; ++i) {
            bytes.push_back(static_cast<char>('A' + i % 26));
        }
        writeHostFile("CUT.CTV", bytes);
        auto s = std::make_unique<Score>();
        EXPECT_EQ(readScoreFile("CUT.CTV", *s), c.last) << "length " << c.length;
    }
}

TEST_F(ScoreFileBytesTest, MissingBytesOfAPartialLastRecordReadAsZero) {
    // 80 bytes: the third record has its first 16 bytes only.
    std::string bytes = noteBytes({0, 90, 0, 0, 0, 1}) + kBlanks20 + noteBytes({1, 2, 0, 0, 0, 0}) + kBlanks20 +
                        noteBytes({7, 5, 1, 3, 0, 0}) + "WXYZ";
    writeHostFile("PART.CTV", bytes);
    auto s = std::make_unique<Score>();
    ASSERT_EQ(readScoreFile("PART.CTV", *s), 2);
    EXPECT_EQ(s->notes[2], (Note{7, 5, 1, 3, 0, 0}));
    EXPECT_EQ(s->texts[2], "WXYZ");

    // 48 bytes: the header alone.
    writeHostFile("HALF.CTV", bytes.substr(0, 48));
    // Bytes 32 to 47 do hold the start of a second record, but 0.5 rounds down to 0, so element 1
    // must stay untouched.
    auto h = std::make_unique<Score>();
    ASSERT_EQ(readScoreFile("HALF.CTV", *h), 0);
    EXPECT_EQ(h->notes[0], (Note{0, 90, 0, 0, 0, 1}));
    EXPECT_EQ(h->notes[1], Note{});
}

TEST_F(ScoreFileBytesTest, TextFieldsReadWithoutTrailingBlanksAndZerosAndWriteBackPadded) {
    struct Case {
        std::string field;  // 20 bytes as stored
        std::string text;   // as read
        std::string written;
    };
    // Text ends at the first zero byte, so the Y after it is lost, and trailing blanks are then
    // dropped; leading blanks stay. The explicit length 3 is needed because a plain literal would
    // stop at the embedded zero.
    const Case cases[] = {
        {std::string("AB") + std::string(18, '\0'), "AB", "AB" + std::string(18, ' ')},
        {kBlanks20, "", kBlanks20},
        {std::string("X\0Y", 3) + std::string(17, ' '), "X", "X" + std::string(19, ' ')},
        {"  LEADING KEPT      ", "  LEADING KEPT", "  LEADING KEPT      "},
        {"TWENTY CHARACTERS!!!", "TWENTY CHARACTERS!!!", "TWENTY CHARACTERS!!!"},
    };
    for (const Case& c : cases) {
        writeHostFile("TEXT.CTV", noteBytes({0, 90, 0, 0, 0, 1}) + c.field);
        auto s = std::make_unique<Score>();
        ASSERT_EQ(readScoreFile("TEXT.CTV", *s), 0);
        EXPECT_EQ(s->texts[0], c.text);
        writeScoreFile(*s, "BACK.CTV");
        EXPECT_EQ(readHostFile("BACK.CTV").substr(12), c.written) << c.text;
    }
}

TEST_F(ScoreFileBytesTest, LongTextsAreCutToTwentyBytes) {
    auto s = emptyScore();
    s->texts[0] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    writeScoreFile(*s, "CUT.CTV");
    EXPECT_EQ(readHostFile("CUT.CTV").substr(12), "ABCDEFGHIJKLMNOPQRST");
}

TEST_F(ScoreFileBytesTest, TextsKeepTheirElementIndex) {
    std::string bytes;
    for (int k = 1; k <= 6; ++k) {
        // The header counts as the first record, so the fifth one is element 4.
        std::string text = k == 5 ? "FIFTH RECORD" : "";
        text.resize(20, ' ');
        bytes += noteBytes({k == 1 ? 0 : k, k == 1 ? 90 : 4, 0, 0, 0, k == 1 ? 1 : 0}) + text;
    }
    writeHostFile("IDX.CTV", bytes);
    auto s = std::make_unique<Score>();
    ASSERT_EQ(readScoreFile("IDX.CTV", *s), 5);
    EXPECT_EQ(s->texts[4], "FIFTH RECORD");
    s->noteCount = 5;
    writeScoreFile(*s, "OUT.CTV");
    EXPECT_EQ(readHostFile("OUT.CTV"), bytes);
}

TEST_F(ScoreFileBytesTest, FullScoreOf4000NotesRoundTrips) {
    auto s = emptyScore(250, 8);
    s->texts[0] = "HEADER";
    for (int i = 1; i <= kMaxNotes; ++i) {
        // The casts are required: braces reject narrowing from int. The last field runs from -1999
        // to 2000, so both signs are carried through.
        s->notes[i] = Note{static_cast<int16_t>(i % 36 + 1),
                           static_cast<int16_t>(i % 9 + 1),
                           static_cast<int16_t>(i % 3),
                           static_cast<int16_t>(i % 5),
                           static_cast<int16_t>(i % 7 == 0 ? -1 : 0),
                           static_cast<int16_t>(i - 2000)};
        if (i % 97 == 0) {
            s->texts[i] = "T" + std::to_string(i);
        }
    }
    s->noteCount = kMaxNotes;
    writeScoreFile(*s, "FULL.CTV");
    const std::string bytes = readHostFile("FULL.CTV");
    ASSERT_EQ(bytes.size(), 4001u * 32);

    auto back = std::make_unique<Score>();
    ASSERT_EQ(readScoreFile("FULL.CTV", *back), kMaxNotes);
    EXPECT_EQ(back->notes, s->notes);
    EXPECT_EQ(back->texts, s->texts);
    back->noteCount = kMaxNotes;
    writeScoreFile(*back, "AGAIN.CTV");
    EXPECT_EQ(readHostFile("AGAIN.CTV"), bytes);
}

TEST_F(ScoreFileBytesTest, ReadingStopsAtElement4000OfALongerFile) {
    // The length alone gives 4005 - 1 = 4004, past the last element, so the result has to be
    // capped at kMaxNotes.
    std::string bytes(4005 * 32, '\0');
    writeHostFile("HUGE.CTV", bytes);
    auto s = std::make_unique<Score>();
    EXPECT_EQ(readScoreFile("HUGE.CTV", *s), kMaxNotes);
}

TEST_F(ScoreFileBytesTest, NamesMatchHostFilesIgnoringCase) {
    auto s = emptyScore(100, 3);
    writeHostFile("song.ctv", noteBytes({0, 77, 0, 0, 0, 4}) + kBlanks20);
    auto r = std::make_unique<Score>();
    ASSERT_EQ(readScoreFile("SONG.CTV", *r), 0);
    EXPECT_EQ(r->notes[0].value, 77);
    // The save must go into the existing lower-case file; a second entry in the listing would mean
    // the name was matched by exact case.
    writeScoreFile(*s, "SONG.CTV");
    EXPECT_EQ(hostListing(), "song.ctv");
    EXPECT_EQ(readHostFile("song.ctv").substr(0, 12), noteBytes({0, 100, 0, 0, 0, 3}));
}

TEST_F(ScoreFileBytesTest, WritingOverADirectoryFailsAndKeepsIt) {
    std::filesystem::create_directory("SONG.CTV");
    // With a file inside, the directory shows whether a failed save removed or replaced it; the
    // listing also rules out a leftover temporary.
    writeHostFile("SONG.CTV/inside", "kept");
    EXPECT_THROW(writeScoreFile(*emptyScore(), "SONG.CTV"), PlatformFailure);
    EXPECT_TRUE(std::filesystem::is_directory("SONG.CTV"));
    EXPECT_EQ(readHostFile("SONG.CTV/inside"), "kept");
    EXPECT_EQ(hostListing(), "SONG.CTV");
}

}  // namespace
