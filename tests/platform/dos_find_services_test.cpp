// SPDX-License-Identifier: GPL-3.0-or-later
// The DOS drive and directory-search services and the BIOS disk services,
// raised through softwareInterrupt as the program raises them.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <ctime>
#include <iostream>

#include "platform/dos_paths.h"
#include "platform/dos_search_pattern.h"
#include "platform/dos_services.h"
#include "platform/real_mode_memory.h"
#include "platform/software_interrupt.h"
#include "support/device_node.h"
#include "support/scratch_directory.h"

namespace {

// Raises the DOS and BIOS disk interrupts as the program does and checks registers and emulated
// memory afterwards. The fixture hands DOS a transfer area before anything else; findAll then
// writes a pattern into memory, calls find first and repeats find next, copying each entry out of
// that area into a Found before the next call overwrites it. Host files made in the scratch
// directory are what the searches see. The closing tests leave searching for drive and disk-space
// queries and floppy calls, and test the pattern matcher directly.
struct Found {
    std::string name;
    uint8_t attribute;
    uint16_t time;
    uint16_t date;
    uint32_t size;
};

class DosFindServicesTest : public ::testing::Test {
protected:
    // Both buffers are reserved after the memory reset. Function 1Ah then makes the first of them
    // the transfer area, which has to happen before any search because every result is read from
    // there.
    void SetUp() override {
        resetMemory(false);
        resetDosSearch();
        dta = reserveData(128);
        patternAt = reserveData(128);
        SegmentRegisters r;
        r.ax = 0x1A00;
        r.ds = kDataSegment;
        r.dx = dta;
        softwareInterrupt(0x21, r);
    }

    // All entries of a search, or the error code of its find first.
    std::vector<Found> findAll(const std::string& pattern, uint16_t mask, uint16_t* firstError = nullptr) {
        // Find first takes its pattern by address in DS:DX, so the text must lie in emulated
        // memory.
        pokeString(kDataSegment, patternAt, pattern);
        SegmentRegisters r;
        r.ax = 0x4E00;
        // The mask names the special kinds wanted besides plain files: 0x02 hidden, 0x10
        // directories. So 0x3F asks for everything and 0x2F for everything but directories.
        r.cx = mask;
        r.ds = kDataSegment;
        r.dx = patternAt;
        std::vector<Found> found;
        softwareInterrupt(0x21, r);
        // Taken now because the loop reuses r for find next; it is 0 when the search found
        // something.
        if (firstError != nullptr) {
            *firstError = r.ax;
        }
        // AX is 0 as long as an entry waits in the transfer area. A find first that fails skips
        // the loop and gives an empty result.
        while (r.ax == 0) {
            EXPECT_FALSE(r.carry());
            // The offsets are those of the DOS find record. The name takes at most 13 bytes:
            // eight, a dot, three and the closing zero.
            found.push_back(Found{peekString(kDataSegment, static_cast<uint16_t>(dta + 0x1E), 13),
                                  peekByte(kDataSegment, static_cast<uint16_t>(dta + 0x15)),
                                  peekWord(kDataSegment, static_cast<uint16_t>(dta + 0x16)),
                                  peekWord(kDataSegment, static_cast<uint16_t>(dta + 0x18)),
                                  peekDoubleWord(kDataSegment, static_cast<uint16_t>(dta + 0x1A))});
            // Cleared registers make sure that find next continues from the transfer area alone,
            // not from a leftover pattern address or mask.
            r = SegmentRegisters{};
            r.ax = 0x4F00;
            softwareInterrupt(0x21, r);
        }
        // Reached after a failed find first as well as after the last entry; both must set the
        // carry.
        EXPECT_TRUE(r.carry());
        return found;
    }

    // Joins the names with single spaces in the order found, so one string comparison checks
    // content, count and order together. No entries give an empty string.
    static std::string names(const std::vector<Found>& found) {
        std::string text;
        for (const Found& f : found) {
            text += (text.empty() ? "" : " ") + f.name;
        }
        return text;
    }

    ScratchDirectory scratch;
    uint16_t dta = 0;
    uint16_t patternAt = 0;
};

// The assertion inside ends only this helper; a test that calls it runs on, though it is marked as
// failed.
void setModificationTime(const std::string& name, int year, int month, int day, int hour, int minute, int second) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    local.tm_hour = hour;
    local.tm_min = minute;
    local.tm_sec = second;
    // A negative value lets mktime work out whether summer time applied on that date, so the hour
    // stays the local one given.
    local.tm_isdst = -1;
    const timespec times[2] = {{std::mktime(&local), 0}, {std::mktime(&local), 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
}

TEST_F(DosFindServicesTest, ListsDotsAndEntriesWithTheirAttributes) {
    writeHostFile("b.ctv", "12345");
    writeHostFile("Locked.ctv", "");
    ::chmod("Locked.ctv", 0444);
    writeHostFile(".hidden", "");
    std::filesystem::create_directory("sub");

    const auto all = findAll("*.*", 0x3F);
    // "." and ".." first, then in the byte order of the host names.
    ASSERT_EQ(names(all), ". .. HIDDEN~1 LOCKED.CTV B.CTV SUB");
    // 0x10 marks a directory, 0x02 a hidden file (here from the leading dot), 0x01 a read-only one
    // (from mode 0444) and 0x20 an ordinary writable file.
    EXPECT_EQ(all[0].attribute, 0x10);
    EXPECT_EQ(all[1].attribute, 0x10);
    EXPECT_EQ(all[2].attribute, 0x02);
    EXPECT_EQ(all[3].attribute, 0x01);
    EXPECT_EQ(all[4].attribute, 0x20);
    EXPECT_EQ(all[4].size, 5u);
    EXPECT_EQ(all[5].attribute, 0x10);
    EXPECT_EQ(all[5].size, 0u);

    // Without the directory and hidden bits only the plain files come back.
    EXPECT_EQ(names(findAll("*.*", 0x00)), "LOCKED.CTV B.CTV");
    // Read-only and archive bits in the mask filter nothing: the same two files come back as with
    // 0x00.
    EXPECT_EQ(names(findAll("*.*", 0x21)), "LOCKED.CTV B.CTV");
}

TEST_F(DosFindServicesTest, PatternsMatchShortNamesIgnoringCase) {
    writeHostFile("song.ctv", "");
    writeHostFile("SONG2.CTV", "");
    writeHostFile("readme", "");
    writeHostFile("a long melody name.ctv", "");

    const auto scores = findAll("*.ctv", 0x2F);
    // Capitals sort before small letters, so SONG2 leads. The long name loses its blanks and keeps
    // six letters before ~1.
    EXPECT_EQ(names(scores), "SONG2.CTV ALONGM~1.CTV SONG.CTV");
    EXPECT_EQ(names(findAll("S?NG.*", 0x2F)), "SONG.CTV");
    // A pattern without a dot has an empty extension and so matches only names that have none.
    EXPECT_EQ(names(findAll("*", 0x2F)), "README");
    EXPECT_EQ(names(findAll("SONG*.CTV", 0x2F)), "SONG2.CTV SONG.CTV");
    // The alias a listing shows opens the same host file.
    EXPECT_EQ(std::filesystem::path(hostPathForDosName(scores[1].name)).filename(), "a long melody name.ctv");
}

// A search for score files finds the files whose own extension is CTV in
// any case: an editor's backup song.ctv~ or a tune.ctv1 has an alias ending
// in .CTV, but only a search for any extension shows it.
TEST_F(DosFindServicesTest, AnExtensionCutFromALongerOneAnswersOnlyASearchForAnyExtension) {
    for (const char* name :
         {"song.ctv", "Tune.Ctv", "my long melody.ctv", "song.ctv~", "tune.ctv1", "x.ctvz", "w.c t v", "old.ctv.bak"}) {
        writeHostFile(name, "");
    }
    // In the byte order of the host names.
    EXPECT_EQ(names(findAll("*.CTV", 0x2F)), "TUNE.CTV MYLONG~1.CTV SONG.CTV");
    // One wildcard among letters still asks for a particular extension, so the shortened ones stay
    // out.
    EXPECT_EQ(names(findAll("*.C?V", 0x2F)), "TUNE.CTV MYLONG~1.CTV SONG.CTV");
    EXPECT_EQ(names(findAll("*.*", 0x2F)),
              "TUNE.CTV MYLONG~1.CTV OLDCTV~1.BAK SONG.CTV SONG~1.CTV TUNE~1.CTV W~1.CTV X~1.CTV");
    // Three question marks fill the whole extension and count as any extension, just like the
    // star.
    EXPECT_EQ(names(findAll("*.???", 0x2F)), names(findAll("*.*", 0x2F)));
}

// DOS knows files and directories only: a FIFO, a device or a socket is no
// entry of a search, so the chooser never offers one to open.
TEST_F(DosFindServicesTest, NodesThatAreNeitherFileNorDirectoryAreNotListed) {
    writeHostFile("A.CTV", "");
    ASSERT_EQ(::mkfifo("B.CTV", 0666), 0);
    // Where the node can't be made the test goes on: C.CTV is then absent and F.CTV leads nowhere,
    // and the expected lists stay the same.
    if (const std::string why = makeDeviceNode("C.CTV"); !why.empty()) {
        std::cout << "device case skipped: " << why << '\n';
    }
    std::filesystem::create_directory("D.CTV");
    std::filesystem::create_symlink("nowhere", "E.CTV");
    std::filesystem::create_symlink("C.CTV", "F.CTV");  // nor is a link to one
    EXPECT_EQ(names(findAll("*.CTV", 0x3F)), "A.CTV D.CTV");
    EXPECT_EQ(names(findAll("*.CTV", 0x2F)), "A.CTV");
}

TEST_F(DosFindServicesTest, DateAndTimeComeFromTheModificationTimeInLocalTime) {
    writeHostFile("OLD.CTV", "");
    setModificationTime("OLD.CTV", 1993, 12, 21, 13, 45, 31);
    writeHostFile("EARLY.CTV", "");
    setModificationTime("EARLY.CTV", 1975, 6, 1, 8, 0, 0);
    const auto found = findAll("*.CTV", 0x2F);
    ASSERT_EQ(names(found), "EARLY.CTV OLD.CTV");
    // The year counts from 1980 in the bits from 9 up, the month from bit 5: (13 << 9) | (12 << 5)
    // | 21 = 0x1B95.
    EXPECT_EQ(found[1].date, 0x1B95);
    // Seconds are stored in steps of two, so 31 becomes 15.
    EXPECT_EQ(found[1].time, (13 << 11) | (45 << 5) | 15);
    EXPECT_EQ(found[0].date, (0 << 9) | (1 << 5) | 1);  // clamped to 1 January 1980
}

TEST_F(DosFindServicesTest, FailedSearchesReportInAxWithTheCarrySet) {
    writeHostFile("ONE.CTV", "");
    struct Case {
        std::string pattern;
        uint16_t error;
    };
    // 0x12 means no more files, 0x03 path not found, 0x0F invalid drive and 0x15 drive not ready.
    // A missing directory is thus told apart from a directory without matches.
    const Case cases[] = {{"*.MID", 0x12},   {"NOPE\\*.CTV", 0x03}, {"Q:*.CTV", 0x0F},
                          {"1:*.CTV", 0x0F}, {"A:*.CTV", 0x15},     {"B:\\*.*", 0x15}};
    for (const Case& c : cases) {
        uint16_t error = 0;
        EXPECT_TRUE(findAll(c.pattern, 0x2F, &error).empty()) << c.pattern;
        EXPECT_EQ(error, c.error) << c.pattern;
    }
    EXPECT_EQ(names(findAll("C:*.CTV", 0x2F)), "ONE.CTV");
}

TEST_F(DosFindServicesTest, SubdirectoriesAndTheRootCanBeSearched) {
    std::filesystem::create_directory("Tunes");
    writeHostFile("Tunes/x.ctv", "");
    EXPECT_EQ(names(findAll("TUNES\\*.CTV", 0x2F)), "X.CTV");
    // Mask 0x10 adds directories, the dot entries among them, to the plain files, which come back
    // under any mask.
    EXPECT_EQ(names(findAll("tunes\\*.*", 0x10)), ". .. X.CTV");
    // The root has no "." and "..".
    for (const Found& f : findAll("C:\\*.*", 0x10)) {
        EXPECT_NE(f.name, ".");
        EXPECT_NE(f.name, "..");
    }
}

TEST_F(DosFindServicesTest, FindNextNeedsTheSearchStateInTheTransferArea) {
    writeHostFile("A.CTV", "");
    writeHostFile("B.CTV", "");
    ASSERT_EQ(findAll("*.CTV", 0x2F).size(), 2u);
    // A zeroed transfer area belongs to no search.
    for (uint16_t i = 0; i < 128; ++i) {
        pokeByte(kDataSegment, static_cast<uint16_t>(dta + i), 0);
    }
    SegmentRegisters r;
    r.ax = 0x4F00;
    softwareInterrupt(0x21, r);
    EXPECT_EQ(r.ax, 0x12);
    EXPECT_TRUE(r.carry());
}

TEST_F(DosFindServicesTest, CurrentDriveIsCAndOnlyItHasSpace) {
    SegmentRegisters r;
    r.ax = 0x1900;
    softwareInterrupt(0x21, r);
    // Function 19h counts drives from 0, so 2 is C.
    EXPECT_EQ(r.al(), 2);

    // Function 36h counts from 1 and takes 0 for the current drive, so both values mean C.
    for (int drive : {0, 3}) {
        r = SegmentRegisters{};
        r.ax = 0x3600;
        r.setDl(static_cast<uint8_t>(drive));
        softwareInterrupt(0x21, r);
        EXPECT_NE(r.ax, 0xFFFF);
        // Sectors per cluster times bytes per sector times total clusters; widened first, as the
        // product can pass 32 bits.
        const uint64_t bytes = uint64_t{r.ax} * r.cx * r.dx;
        EXPECT_GT(bytes, 0u);
        EXPECT_LT(bytes, uint64_t{1} << 31);  // fits the program's 32-bit signed product
        EXPECT_LE(r.bx, r.dx);
    }
    // A, B, D, Z and a number past the last letter; 0xFFFF in AX reports an invalid drive.
    for (int drive : {1, 2, 4, 26, 27}) {
        r = SegmentRegisters{};
        r.ax = 0x3600;
        r.setDl(static_cast<uint8_t>(drive));
        softwareInterrupt(0x21, r);
        EXPECT_EQ(r.ax, 0xFFFF) << drive;
    }
}

TEST_F(DosFindServicesTest, FloppyDrivesResetButNeverVerify) {
    for (int drive : {0, 1}) {
        Registers r;
        r.ax = 0x0000;
        r.setDl(static_cast<uint8_t>(drive));
        softwareInterrupt(0x13, r);
        EXPECT_FALSE(r.carry());
        EXPECT_EQ(r.ah(), 0);

        r = Registers{};
        // Function 4 with a count of one sector; CX picks track 0, sector 1.
        r.ax = 0x0401;
        r.cx = 0x0001;
        r.setDl(static_cast<uint8_t>(drive));
        softwareInterrupt(0x13, r);
        EXPECT_TRUE(r.carry());
        EXPECT_NE(r.ah(), 0);
    }
}

TEST(DosSearchPatternTest, MatchesTheWayDosSpreadsNames) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // Name and pattern are compared as fields of eight and three padded with blanks. A star fills
    // the rest of its field, so the G in SO*G is ignored and SOXX matches; a question mark also
    // matches the padding, so SONG? accepts SONG.
    const Case cases[] = {
        {"*.CTV", "SONG.CTV", true},
        {"*.CTV", "SONG.MID", false},
        {"*.ctv", "song.CTV", true},
        {"*.CTV", "SONG", false},
        {"*", "SONG", true},
        {"*", "SONG.CTV", false},
        {"*.*", "SONG", true},
        {"*.*", ".", true},
        {"*.*", "..", true},
        {"*.CTV", ".", false},
        {"S?NG.CTV", "SING.CTV", true},
        {"SONG?.CTV", "SONG.CTV", true},
        {"SO*G.CTV", "SOXX.CTV", true},
        {"SONG.C*", "SONG.CT", true},
        {"A.CTV", "AB.CTV", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(matchesDosPattern(c.pattern, c.name), c.matches) << c.pattern << " " << c.name;
    }
}

}  // namespace
