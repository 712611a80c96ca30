// SPDX-License-Identifier: GPL-3.0-or-later
// The directory scan under the load dialog: findEntry's acceptance rule,
// the drive check, the find-record decoding and the entry lines.

#include "files/directory_scan.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <algorithm>
#include <ctime>
#include <iostream>

#include "files/adsksize.h"
#include "files/afiledta.h"
#include "files/rout45e.h"
#include "host/headless/headless_host.h"
#include "platform/dos_services.h"
#include "platform/real_mode_memory.h"
#include "platform/software_interrupt.h"
#include "support/device_node.h"
#include "support/scratch_directory.h"

namespace {

// Builds small directories of real host files and checks what the DOS-style search makes of them,
// from single find records up to finished list lines. The fixture gives its tests a scratch
// directory, a headless host and a reset search state, because a search continues from state kept
// between calls. A search opens with a pattern and continues with an empty one until an empty name
// comes back; counting and listing are separate passes over a pattern. The last two tests need no
// files: they feed hand-made records and values straight to the decoding and formatting functions.
void setDate(const std::string& name, int year, int month, int day) {
    std::tm local{};
    local.tm_year = year - 1900;
    local.tm_mon = month - 1;
    local.tm_mday = day;
    // Noon keeps the calendar day well clear of midnight, and the -1 below lets mktime work out
    // whether daylight saving applies on that date.
    local.tm_hour = 12;
    local.tm_isdst = -1;
    const time_t when = std::mktime(&local);
    const timespec times[2] = {{when, 0}, {when, 0}};
    ASSERT_EQ(::utimensat(AT_FDCWD, name.c_str(), times, 0), 0);
}

class DirectoryScanTest : public ::testing::Test {
protected:
    void SetUp() override {
        installHost(&host);
        resetMemory(false);
        resetDosSearch();
        resetDirectorySearch();
    }
    void TearDown() override { installHost(nullptr); }

    // Counts first to size the list, then shrinks it to the number listEntries reports, so a test
    // sees filled lines only.
    std::vector<std::string> lines(const std::string& pattern) {
        std::vector<std::string> list(static_cast<size_t>(countEntries(pattern)));
        list.resize(static_cast<size_t>(listEntries(pattern, list)));
        return list;
    }

    ScratchDirectory scratch;
    HeadlessHost host;
};

TEST_F(DirectoryScanTest, CountsAndListsScoreFilesInTheOrderDosGivesThem) {
    // Created in reverse order and with different sizes, so the expected lines show both the
    // ordering and the size column.
    writeHostFile("B.CTV", std::string(352, 'x'));
    writeHostFile("A.CTV", "");
    writeHostFile("C.MID", "");
    setDate("B.CTV", 1993, 12, 21);
    setDate("A.CTV", 2005, 3, 7);
    EXPECT_EQ(countEntries("*.CTV"), 2);
    std::vector<std::string> list(2);
    ASSERT_EQ(listEntries("*.CTV", list), 2);
    EXPECT_EQ(list[0],
              "A.CTV                "
              "0 07-03-05");
    EXPECT_EQ(list[1], "B.CTV              352 21-12-93");
    // 13 columns of name, 9 of size, a blank and 8 of date make 31.
    EXPECT_EQ(list[1].size(), 31u);
}

TEST_F(DirectoryScanTest, ListingStopsWhenTheListIsFull) {
    for (const char* name : {"A.CTV", "B.CTV", "C.CTV"}) {
        writeHostFile(name, "");
    }
    // Two slots for three matching files: the return value is the number of lines stored, not the
    // number of matches.
    std::vector<std::string> list(2);
    EXPECT_EQ(listEntries("*.CTV", list), 2);
    EXPECT_EQ(list[1].substr(0, 5), "B.CTV");
}

TEST_F(DirectoryScanTest, DotsAndPlainDirectoriesAreNeverAcceptedButReadOnlyFilesAre) {
    writeHostFile("PLAIN.CTV", "");
    writeHostFile("LOCKED.CTV", "");
    ::chmod("LOCKED.CTV", 0444);
    std::filesystem::create_directory("DIR.CTV");
    std::vector<uint8_t> record;
    std::vector<std::string> accepted;
    // Bit 10h is the DOS directory attribute. 2Fh and 3Fh differ in that bit alone, and 3Fh comes
    // last so that the names left in the list afterwards are those of the search that admits
    // directories.
    for (uint16_t mask : {uint16_t{0x00}, uint16_t{0x10}, uint16_t{0x2F}, uint16_t{0x3F}}) {
        accepted.clear();
        // The pattern is given once to start the search; the empty pattern asks for the next match
        // of the same search.
        for (std::string name = findEntry("*.*", mask, record); !name.empty(); name = findEntry("", mask, record)) {
            accepted.push_back(name);
            EXPECT_EQ(record.size(), 128u);
        }
        EXPECT_EQ(std::count(accepted.begin(), accepted.end(), "."), 0) << mask;
        EXPECT_EQ(std::count(accepted.begin(), accepted.end(), ".."), 0) << mask;
    }
    // The last mask, 3Fh, takes the directory too.
    EXPECT_EQ(std::count(accepted.begin(), accepted.end(), "DIR.CTV"), 1);
    const auto listed = lines("*.CTV");
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(listed[0].substr(0, 10), "LOCKED.CTV");
    EXPECT_EQ(listed[1].substr(0, 9), "PLAIN.CTV");
    EXPECT_TRUE(record.empty());  // none left: the copy is empty
}

TEST_F(DirectoryScanTest, ALongHostNameIsListedUnderItsAlias) {
    writeHostFile("My Favourite Song.ctv", "");
    const auto listed = lines("*.CTV");
    ASSERT_EQ(listed.size(), 1u);
    // The blanks are dropped, the first six letters are raised to capitals and ~1 is added. The
    // 12-character alias leaves one blank of the 13-column name field.
    EXPECT_EQ(listed[0].substr(0, 13), "MYFAVO~1.CTV ");
}

// The list the chooser gets: the files whose own extension is CTV in any
// case, and nothing that is no file.
TEST_F(DirectoryScanTest, TheScoreFilesAreTheFilesWhoseOwnExtensionIsCtv) {
    enum class Kind { File, Fifo, Device, Socket };
    const struct {
        const char* hostName;
        Kind kind;
        const char* listedAs;  // empty: not listed
    } cases[] = {
        {"A.CTV", Kind::File, "A.CTV"},   {"b.ctv", Kind::File, "B.CTV"},
        {"Cc.Ctv", Kind::File, "CC.CTV"}, {"d long name.ctv", Kind::File, "DLONGN~1.CTV"},
        {"e.ctv~", Kind::File, ""},       {"f.ctv1", Kind::File, ""},
        {"g.ctvz", Kind::File, ""},       {"h.c t v", Kind::File, ""},
        {"I.CTV", Kind::Fifo, ""},        {"J.CTV", Kind::Device, ""},
        {"K.CTV", Kind::Socket, ""},
    };
    std::vector<std::string> expected;
    for (const auto& c : cases) {
        switch (c.kind) {
            case Kind::File:
                writeHostFile(c.hostName, "");
                break;
            case Kind::Fifo:
                ASSERT_EQ(::mkfifo(c.hostName, 0666), 0);
                break;
            case Kind::Device:
                // Where the node can't be made, the reason is printed and the test goes on; J.CTV
                // is then simply absent, which the expected list allows for.
                if (const std::string why = makeDeviceNode(c.hostName); !why.empty()) {
                    std::cout << "device case skipped: " << why << '\n';
                }
                break;
            case Kind::Socket: {
                const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
                sockaddr_un address{};
                address.sun_family = AF_UNIX;
                // Copying at most one byte less than the zeroed field keeps the path
                // null-terminated.
                std::string(c.hostName).copy(address.sun_path, sizeof address.sun_path - 1);
                // Binding creates the directory entry, and it stays there after the descriptor is
                // closed.
                ASSERT_EQ(::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
                ::close(socket);
                break;
            }
        }
        if (*c.listedAs != '\0') {
            expected.push_back(c.listedAs);
        }
    }
    std::vector<std::string> names;
    for (const std::string& line : lines("*.CTV")) {
        // The name ends at the first blank, since the aliases contain none.
        names.push_back(line.substr(0, line.find(' ')));
    }
    // Sorting both sides leaves the order out of this test; it checks only which files are listed.
    std::sort(names.begin(), names.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(names, expected);
}

TEST_F(DirectoryScanTest, UnusableDrivesHaveNoCapacityAndNoEntries) {
    // A matching file exists, so a count of zero comes from the drive letter and not from an empty
    // directory; the C: count below finds that same file.
    writeHostFile("ONE.CTV", "");
    for (const char* pattern : {"1:*.CTV", "#:*.CTV", "A:*.CTV", "b:*.CTV", "Q:*.CTV"}) {
        EXPECT_EQ(driveCapacity(pattern), 0) << pattern;
        EXPECT_EQ(countEntries(pattern), 0) << pattern;
    }
    EXPECT_EQ(host.beeps(), 0);  // nothing sounds, nothing asks
    EXPECT_GT(driveCapacity("*.CTV"), 0);
    EXPECT_GT(driveCapacity("c:\\*.CTV"), 0);
    EXPECT_EQ(countEntries("C:*.CTV"), 1);
}

// Every call sets the transfer area again, so a search goes on even when
// something else moved the transfer area between two calls.
TEST_F(DirectoryScanTest, EachCallPointsTheTransferAreaAtTheFindRecord) {
    writeHostFile("A.CTV", "");
    writeHostFile("B.CTV", "");
    std::vector<uint8_t> record;
    const std::string first = findEntry("*.CTV", kListingMask, record);
    ASSERT_FALSE(first.empty());
    SegmentRegisters r;
    // DOS function 1Ah sets the transfer area to DS:DX, here a different 128-byte block from the
    // one the first search call used.
    r.ax = 0x1A00;
    r.ds = kDataSegment;
    r.dx = reserveData(128);
    softwareInterrupt(0x21, r);
    const std::string second = findEntry("", kListingMask, record);
    EXPECT_FALSE(second.empty());
    EXPECT_NE(second, first);
    EXPECT_EQ(record.size(), 128u);
}

TEST_F(DirectoryScanTest, MissingDirectoryGivesNoEntries) {
    EXPECT_EQ(countEntries("NOWHERE\\*.CTV"), 0);
}

TEST(FindRecordDecodingTest, DateAndSizeFromTheirOffsets) {
    struct Case {
        uint16_t dateWord;
        const char* dateText;
        const char* shown;
    };
    // The date word holds years since 1980 in the top seven bits, the month in the next four and
    // the day in the low five. 1B95h gives 13, 12 and 21, so 21 December 1993; FF9Fh gives year
    // 127, which is 2107 and appears as 07.
    const Case cases[] = {{0x1B95, "931221", "21-12-93"},
                          {static_cast<uint16_t>((25 << 9) | (3 << 5) | 7), "050307", "07-03-05"},
                          {0x0021, "800101", "01-01-80"},
                          {0xFF9F, "071231", "31-12-07"}};
    for (const Case& c : cases) {
        std::vector<uint8_t> record(128, 0);
        record[0x18] = static_cast<uint8_t>(c.dateWord & 0xFF);
        record[0x19] = static_cast<uint8_t>(c.dateWord >> 8);
        // The size is four bytes, low byte first: 60 01 00 80 reads as 80000160h. The set top bit
        // would make it negative if it were decoded as a signed number.
        record[0x1A] = 0x60;
        record[0x1B] = 0x01;
        record[0x1D] = 0x80;
        const FindRecordFields fields = decodeFindRecord(record);
        EXPECT_EQ(fields.dateText, c.dateText);
        EXPECT_EQ(dayMonthYear(fields.dateText), c.shown);
        EXPECT_EQ(fields.size, 0x80000160u);
    }
}

TEST(EntryLineTest, SizeIsRightJustifiedInNineColumns) {
    EXPECT_EQ(entryLine("SONG.CTV", 352, "21-12-93"),
              "SONG.CTV     "
              "      352 21-12-93");
    EXPECT_EQ(entryLine("E.CTV", 0, "01-01-80"),
              "E.CTV        "
              "        0 01-01-80");
    // Nine digits fill the size column completely, so only the padding of the name field separates
    // the two.
    EXPECT_EQ(entryLine("BIG.CTV", 123456789, "01-01-80"), "BIG.CTV      123456789 01-01-80");
}

}  // namespace
