#include "platform/dos_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {

class DosFilesTest : public ::testing::Test {
protected:
    void writeHostFile(const std::string& name, const std::string& bytes) {
        std::ofstream(root_ / name, std::ios::binary) << bytes;
    }
    std::string readHostFile(const std::string& name) {
        std::ifstream in(root_ / name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), {}};
    }
    std::vector<std::string> hostNames() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(root_))
            names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    template <typename Action>
    FailureKind failureOf(Action action) {
        try {
            action();
        } catch (const PlatformFailure& failure) {
            return failure.kind();
        }
        ADD_FAILURE() << "no failure";
        return FailureKind::Other;
    }
    ScratchDirectory scratch_;
    fs::path root_ = scratch_.path();
};

RecordBytes recordOf(uint8_t fill) {
    RecordBytes record;
    record.fill(fill);
    return record;
}

TEST_F(DosFilesTest, RecordsLieAtTheirOffsetsAndReadZeroBeyondTheEnd) {
    DosFile file = openRecordFile("SCORE.CTV");  // created
    writeRecord(file, 1, recordOf(0x11));
    writeRecord(file, 3, recordOf(0x33));
    EXPECT_EQ(dosFileLength(file), 96);
    EXPECT_EQ(readRecord(file, 3), recordOf(0x33));
    EXPECT_EQ(readRecord(file, 2), recordOf(0));  // the hole
    EXPECT_EQ(readRecord(file, 4), recordOf(0));  // past the end
    closeDosFile(file);
    EXPECT_FALSE(file.isOpen());
    std::string bytes = readHostFile("SCORE.CTV");
    EXPECT_EQ(bytes, std::string(32, '\x11') + std::string(32, '\0') + std::string(32, '\x33'));

    writeHostFile("part.ctv", std::string(40, '\x55'));  // a last record cut short
    DosFile partial = openForReading("PART.CTV");
    RecordBytes expected = recordOf(0);
    std::fill(expected.begin(), expected.begin() + 8, uint8_t{0x55});
    EXPECT_EQ(readRecord(partial, 2), expected);
}

TEST_F(DosFilesTest, ByteFilesWriteAtOffsetZeroAndDeleteRemoves) {
    writeHostFile("out.mid", "0123456789");
    DosFile file = openByteFile("OUT.MID");
    writeBytesAtStart(file, "ab");
    closeDosFile(file);
    EXPECT_EQ(readHostFile("out.mid"), "ab23456789");
    deleteDosFile("OUT.MID");
    EXPECT_TRUE(hostNames().empty());
}

TEST_F(DosFilesTest, FailuresCarryTheKindDosWouldReport) {
    fs::create_directory(root_ / "sub");
    writeHostFile("ro.ctv", "x");
    EXPECT_EQ(failureOf([] { openForReading("MISSING.CTV"); }), FailureKind::FileNotFound);
    EXPECT_EQ(failureOf([] { openForReading("NODIR\\SONG.CTV"); }), FailureKind::PathNotFound);
    EXPECT_EQ(failureOf([] { openRecordFile("A:\\SONG.CTV"); }), FailureKind::DiskNotReady);
    EXPECT_EQ(failureOf([] { openRecordFile("SUB"); }), FailureKind::PermissionDenied);  // a directory
    EXPECT_EQ(failureOf([] { deleteDosFile("MISSING.CTV"); }), FailureKind::FileNotFound);
    EXPECT_EQ(failureOf([] { openRecordFile("SO?G.CTV"); }), FailureKind::BadFileName);
    EXPECT_TRUE(hostNames() == (std::vector<std::string>{"ro.ctv", "sub"}));  // nothing created by a failure
}

TEST(DosFileErrors, ErrnoMapsToDosFailures) {
    const struct {
        int error;
        FailureKind kind;
    } cases[] = {{ENOENT, FailureKind::FileNotFound},      {ENOTDIR, FailureKind::PathNotFound},
                 {EACCES, FailureKind::PermissionDenied},  {EROFS, FailureKind::PermissionDenied},
                 {ENOSPC, FailureKind::DiskFull},          {EFBIG, FailureKind::DiskFull},
                 {ENAMETOOLONG, FailureKind::BadFileName}, {EIO, FailureKind::DiskNotReady}};
    for (const auto& c : cases)
        EXPECT_EQ(failureKindForErrno(c.error), c.kind) << c.error;
}

TEST_F(DosFilesTest, ReplaceWritesTheWholeFileAndKeepsPermissions) {
    writeHostFile("song.mid", std::string(500, 'o'));
    ::chmod((root_ / "song.mid").c_str(), 0640);
    replaceFileAtomically("SONG.MID", "new");
    EXPECT_EQ(readHostFile("song.mid"), "new");  // the existing file, found ignoring case, replaced whole
    struct stat info {};
    ASSERT_EQ(::stat((root_ / "song.mid").c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    replaceFileAtomically("FRESH.MID", std::string("\0\x01", 2));
    EXPECT_EQ(readHostFile("FRESH.MID"), std::string("\0\x01", 2));
    EXPECT_TRUE(hostNames() == (std::vector<std::string>{"FRESH.MID", "song.mid"}));  // no temporary left
}

TEST_F(DosFilesTest, ReplaceFollowsASymbolicLink) {
    writeHostFile("target.mid", "old");
    fs::create_symlink(root_ / "target.mid", root_ / "link.mid");
    replaceFileAtomically("LINK.MID", "new");
    EXPECT_TRUE(fs::is_symlink(root_ / "link.mid"));
    EXPECT_EQ(readHostFile("target.mid"), "new");
}

TEST_F(DosFilesTest, FailedReplaceLeavesTheOldFileAndNoTemporary) {
    writeHostFile("song.mid", "old contents");
    writeHostFile("ro.mid", "read only");
    ::chmod((root_ / "ro.mid").c_str(), 0444);
    EXPECT_EQ(failureOf([] { replaceFileAtomically("RO.MID", "new"); }), FailureKind::PermissionDenied);
    EXPECT_EQ(failureOf([] { replaceFileAtomically("NODIR\\SONG.MID", "new"); }), FailureKind::PathNotFound);

    // A full disk, made by a file size limit below the new contents.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    small.rlim_cur = 100;
    ::setrlimit(RLIMIT_FSIZE, &small);
    FailureKind full = failureOf([] { replaceFileAtomically("SONG.MID", std::string(1000, 'n')); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(full, FailureKind::DiskFull);

    EXPECT_EQ(readHostFile("song.mid"), "old contents");
    EXPECT_EQ(readHostFile("ro.mid"), "read only");
    EXPECT_TRUE(hostNames() == (std::vector<std::string>{"ro.mid", "song.mid"}));
}

}  // namespace
