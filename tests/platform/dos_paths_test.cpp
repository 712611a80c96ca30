// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dos_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <map>

#include "platform/platform_failure.h"
#include "support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {

// Each test runs in a fresh directory that is the current directory.
class DosPathsTest : public ::testing::Test {
protected:
    // Makes the missing parent directories first, since opening a stream for writing does not
    // create them.
    void touch(const fs::path& relative) {
        fs::create_directories((root_ / relative).parent_path());
        std::ofstream(root_ / relative) << "x";
    }
    // Gives the kind of failure that resolving the name throws. When nothing is thrown it records
    // a test failure itself, and Other is returned only so that the caller can go on to its next
    // case.
    FailureKind failureOf(const std::string& dosName) {
        try {
            hostPathForDosName(dosName);
        } catch (const PlatformFailure& failure) {
            return failure.kind();
        }
        ADD_FAILURE() << dosName << " did not fail";
        return FailureKind::Other;
    }
    // Must stay declared before root_, whose initialiser reads it: members are initialised in the
    // order of declaration.
    ScratchDirectory scratch_;
    fs::path root_ = scratch_.path();
};

TEST_F(DosPathsTest, ExistingComponentsMatchIgnoringCaseAndNewNamesKeepTheirSpelling) {
    touch("Tunes/song.ctv");
    EXPECT_EQ(hostPathForDosName("TUNES\\SONG.CTV"), (root_ / "Tunes/song.ctv").string());
    EXPECT_EQ(hostPathForDosName("tunes\\Song.Ctv"), (root_ / "Tunes/song.ctv").string());
    // Tunes exists and takes the host's spelling; SONG.MID doesn't, so it stays as typed.
    EXPECT_EQ(hostPathForDosName("TUNES\\SONG.MID"), (root_ / "Tunes/SONG.MID").string());
    // A drive letter without a backslash after it means the current directory of that drive, not
    // its root.
    EXPECT_EQ(hostPathForDosName("C:TUNES\\SONG.CTV"), (root_ / "Tunes/song.ctv").string());
}

TEST_F(DosPathsTest, DriveCIsTheHostRootAndDotDotIsTheParent) {
    touch("Tunes/song.ctv");
    std::string dosRoot = "C:";
    // Rebuilds the scratch path as a DOS name. Iterating an absolute path gives "/" first, which
    // is skipped, so /tmp/x becomes C:\tmp\x.
    for (const auto& part : root_) {
        if (part != "/")
            dosRoot += "\\" + part.string();
    }
    EXPECT_EQ(hostPathForDosName(dosRoot + "\\TUNES\\SONG.CTV"), (root_ / "Tunes/song.ctv").string());
    // Without its first two characters the name has no drive but still starts at the root, and
    // must lead to the same file.
    EXPECT_EQ(hostPathForDosName(dosRoot.substr(2) + "\\TUNES\\SONG.CTV"), (root_ / "Tunes/song.ctv").string());
    // From inside Tunes, ".." leads back to root_ and the "." in the middle changes nothing.
    fs::current_path(root_ / "Tunes");
    EXPECT_EQ(hostPathForDosName("..\\TUNES\\.\\SONG.CTV"), (root_ / "Tunes/song.ctv").string());
    // The parent of the root is the root, as on DOS: nothing climbs above C:\.
    EXPECT_EQ(hostPathForDosName("C:\\..\\..\\TMP"), hostPathForDosName("C:\\TMP"));
}

TEST_F(DosPathsTest, MalformedNamesAndDrivesFailAsDosWould) {
    // Needed by the last case, where an existing file stands in the place of a directory.
    touch("song.ctv");
    // The form of a name is judged before the disk is looked at: "A:" alone is a bad name, not a
    // drive that isn't ready, and the doubled backslash is a bad name although no TUNES directory
    // exists. For well-formed names A and B are not ready, while D and Z lead to no path.
    const struct {
        const char* name;
        FailureKind kind;
    } cases[] = {
        {"", FailureKind::BadFileName},
        {"\\", FailureKind::BadFileName},
        {"A:", FailureKind::BadFileName},
        {"C:", FailureKind::BadFileName},
        {"1:SONG.CTV", FailureKind::BadFileName},
        {"TUNES\\\\SONG.CTV", FailureKind::BadFileName},
        {"TUNES\\", FailureKind::BadFileName},
        {"SO?G.CTV", FailureKind::BadFileName},
        {"SO*.CTV", FailureKind::BadFileName},
        {"...\\SONG.CTV", FailureKind::BadFileName},
        {"A:SONG.CTV", FailureKind::DiskNotReady},
        {"b:\\SONG.CTV", FailureKind::DiskNotReady},
        {"D:\\SONG.CTV", FailureKind::PathNotFound},
        {"Z:SONG.CTV", FailureKind::PathNotFound},
        {"NOWHERE\\SONG.CTV", FailureKind::PathNotFound},
        {"SONG.CTV\\X.CTV", FailureKind::PathNotFound},  // a file is not a directory
    };
    for (const auto& c : cases)
        EXPECT_EQ(failureOf(c.name), c.kind) << c.name;
}

TEST_F(DosPathsTest, ListingGivesShortNamesAndAliasesThatOpenTheSameFile) {
    // song.ctv and SONG.CTV must be two files, so this needs a host file system that tells case
    // apart.
    for (const char* name :
         {"song.ctv", "SONG.CTV", "basename long.ctv", "basenamelonger.ctv", ".hidden", "a.b.c", "\xc3\xa8.ctv"})
        touch(name);
    fs::create_directory(root_ / "Dir");
    auto entries = listDosDirectory(root_.string());
    std::map<std::string, std::string> shortToHost;
    for (const auto& entry : entries) {
        // Two entries with the same short name would overwrite each other here, leaving the map
        // one short of the expected eight.
        shortToHost[entry.shortName] = entry.hostName;
        EXPECT_TRUE(isValidShortName(entry.shortName)) << entry.shortName;
        EXPECT_EQ(entry.hostPath, (root_ / entry.hostName).string());
        EXPECT_EQ(entry.isDirectory, entry.hostName == "Dir");
        // What the listing shows opens that very file.
        EXPECT_EQ(hostPathForDosName(entry.shortName), entry.hostPath) << entry.shortName;
    }
    // Numbers follow the byte order of the host names: the blank in "basename long" sorts before
    // the "l" of "basenamelonger", so it gets ~1. Inner dots are dropped from the stem, as in
    // AB~1.C, and each of the two bytes of the accented letter becomes an underscore.
    const std::map<std::string, std::string> expected = {
        {"DIR", "Dir"},
        {"SONG.CTV", "SONG.CTV"},
        {"SONG~1.CTV", "song.ctv"},  // the later of two names that differ only in case
        {"BASENA~1.CTV", "basename long.ctv"},
        {"BASENA~2.CTV", "basenamelonger.ctv"},
        {"HIDDEN~1", ".hidden"},
        {"AB~1.C", "a.b.c"},
        {"__~1.CTV", "\xc3\xa8.ctv"},
    };
    EXPECT_EQ(shortToHost, expected);
    // Stable: a second listing gives the same names.
    auto again = listDosDirectory(root_.string());
    // Has to stop the test on a mismatch, since the loop below indexes both lists by the first
    // one's size.
    ASSERT_EQ(again.size(), entries.size());
    for (std::size_t i = 0; i < entries.size(); ++i)
        EXPECT_EQ(again[i].shortName, entries[i].shortName);
}

TEST(DosShortNames, ValidEightDotThreeNames) {
    // Small letters count as valid, and 12345678.123 fills both parts to their limits.
    for (const char* name : {"SONG.CTV", "song.ctv", "A", "12345678.123", "MY-SONG.CTV", "~$X.A_"})
        EXPECT_TRUE(isValidShortName(name)) << name;
    // In turn: nothing at all, no stem, nine characters in the stem, four in the extension, a dot
    // with nothing after it, two dots, a blank, and a plus sign.
    for (const char* name : {"", ".CTV", "123456789.CTV", "SONG.CTVX", "SONG.", "A.B.C", "MY SONG.CTV", "SO+G.CTV"})
        EXPECT_FALSE(isValidShortName(name)) << name;
}

TEST_F(DosPathsTest, MissingDirectoryInListingIsPathNotFound) {
    try {
        listDosDirectory((root_ / "none").string());
        // Reached only when the listing returns normally. An exception of another type leaves the
        // test body, and the framework reports it as a failure.
        FAIL() << "no failure";
    } catch (const PlatformFailure& failure) {
        EXPECT_EQ(failure.kind(), FailureKind::PathNotFound);
    }
}

// A name without a drive or root is relative to the current directory; when
// that directory is gone, as when another program removed it, the name
// leads nowhere, while a name from the root still works.
TEST_F(DosPathsTest, ARelativeNameInARemovedDirectoryIsPathNotFound) {
    fs::create_directory(root_ / "gone");
    // The process must be inside the directory when it is removed; POSIX systems allow that and
    // leave it without a usable current directory.
    fs::current_path(root_ / "gone");
    fs::remove(root_ / "gone");
    EXPECT_EQ(failureOf("SONG.CTV"), FailureKind::PathNotFound);
    // relative_path drops the leading slash and the backslash takes its place, so the name starts
    // at the root and needs no current directory.
    EXPECT_EQ(hostPathForDosName("\\" + root_.relative_path().string()), root_.string());
    // Leaves the removed directory, so that whatever runs next has a valid current directory
    // again.
    fs::current_path(root_);
}

// Reading takes what a listing shows, aliases too; writing takes host names
// only, so that a name that happens to be another file's alias never leads
// onto that file.
TEST_F(DosPathsTest, FilesToReadMatchAliasesAndFilesToWriteOnlyHostNames) {
    touch("canci\xc3\xb3n.ctv");
    touch("song.ctv");
    touch("Tunes/x.ctv");
    // The first case separates the two modes: for reading, CANCI_~1.CTV is the alias of the
    // accented file; for writing it matches no host name and stands for a new file spelled just
    // so. The other names resolve alike in both modes.
    const struct {
        const char* dosName;
        const char* forReading;
        const char* forWriting;
    } cases[] = {
        {"CANCI_~1.CTV", "canci\xc3\xb3n.ctv", "CANCI_~1.CTV"},
        {"SONG.CTV", "song.ctv", "song.ctv"},
        {"Song.Ctv", "song.ctv", "song.ctv"},
        {"NEW.CTV", "NEW.CTV", "NEW.CTV"},
        {"TUNES\\X.CTV", "Tunes/x.ctv", "Tunes/x.ctv"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(locateDosName(c.dosName, NameMatch::ShortNameFirst).hostPath(), (root_ / c.forReading).string())
            << c.dosName;
        const DosNameOnHost writing = locateDosName(c.dosName, NameMatch::HostNameOnly);
        EXPECT_EQ(writing.hostPath(), (root_ / c.forWriting).string()) << c.dosName;
        // found is an index into the listing, or negative when no host name matches. Resolving
        // creates nothing, so the check on disk still shows the state from before the call.
        EXPECT_EQ(writing.found >= 0, fs::exists(root_ / c.forWriting)) << c.dosName;
    }
    // The directory's listing comes with the name, for a second name beside it.
    const DosNameOnHost song = locateDosName("SONG.CTV", NameMatch::ShortNameFirst);
    EXPECT_EQ(song.hostDirectory, root_.string());
    // The two scores and the Tunes directory; x.ctv lies a level below and is not counted.
    EXPECT_EQ(song.entries.size(), 3u);
    // Host names are compared without regard to case, and the result is the same index the lookup
    // gave.
    EXPECT_EQ(findHostName(song.entries, "SONG.ctv"), song.found);
    EXPECT_EQ(findHostName(song.entries, "song.mid"), -1);
}

TEST(DosHostNames, AnotherExtensionTakesTheCaseOfTheOldOne) {
    // The new extension is passed in capitals and follows the case of the old one, so Ctv gives
    // Mid. With no old extension, as in "noext" or "trail.", the capitals stay. Only the part
    // after the last dot is replaced.
    const struct {
        const char* hostName;
        const char* withMid;
    } cases[] = {
        {"SONG.CTV", "SONG.MID"},   {"song.ctv", "song.mid"},
        {"Song.Ctv", "Song.Mid"},   {"canci\xc3\xb3n.ctv", "canci\xc3\xb3n.mid"},
        {"tune.ctv1", "tune.mid"},  {"a.b.ctv", "a.b.mid"},
        {"noext", "noext.MID"},     {"trail.", "trail.MID"},
        {".song.ctv", ".song.mid"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(withHostExtension(c.hostName, "MID"), c.withMid) << c.hostName;
}

TEST(DosTypedNames, EachComponentIsCutToEightDotThree) {
    // Drive, backslashes and ".." pass through and use up none of the eight characters:
    // C:LUNGHISSIMO keeps LUNGHISS. This is plain cutting, with no ~1 added, so two long names can
    // end up the same.
    const struct {
        const char* typed;
        const char* used;
    } cases[] = {
        {"ABCDEFGHIJ", "ABCDEFGH"},
        {"ABCDEFGH", "ABCDEFGH"},
        {"SONG", "SONG"},
        {"ABCDEFGHIJ.CTVX", "ABCDEFGH.CTV"},
        {"TUNES2024\\MELODIA1234", "TUNES202\\MELODIA1"},
        {"C:\\MUSICALE\\NUOVISSIMA", "C:\\MUSICALE\\NUOVISSI"},
        {"C:LUNGHISSIMO", "C:LUNGHISS"},
        {"..\\..\\LUNGHISSIMO", "..\\..\\LUNGHISS"},
        {"A:", "A:"},
        {"\\", "\\"},
        {"TUNES\\", "TUNES\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(cutToShortComponents(c.typed), c.used) << c.typed;
}

// An alias's extension is the host name's own only when nothing was cut or
// cleaned from it: tune.ctv1 shows as TUNE~1.CTV but is no score file.
TEST_F(DosPathsTest, AnAliasTellsWhetherItsExtensionIsTheHostNamesOwn) {
    for (const char* name : {"SONG.CTV", "canci\xc3\xb3n.ctv", "my first melody.ctv", "song.ctv~", "tune.ctv1",
                             "x.ctvz", "w.c t v", ".hidden"})
        touch(name);
    std::map<std::string, bool> own;
    for (const auto& entry : listDosDirectory(root_.string()))
        own[entry.hostName] = entry.ownExtension;
    // Shortening the stem alone leaves the flag true, as for "my first melody.ctv". Losing a
    // fourth character or the blanks inside the extension makes it false. A name with only a
    // leading dot has no extension to cut and counts as true.
    const std::map<std::string, bool> expected = {
        {"SONG.CTV", true},
        {"canci\xc3\xb3n.ctv", true},
        {"my first melody.ctv", true},
        {"song.ctv~", false},
        {"tune.ctv1", false},
        {"x.ctvz", false},
        {"w.c t v", false},
        {".hidden", true},
    };
    // Comparing whole maps also catches an entry that is missing from the listing or one too many.
    EXPECT_EQ(own, expected);
}

}  // namespace
