// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/dos_files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>

#include "platform/dos_paths.h"
#include "support/as_nobody.h"
#include "support/device_node.h"
#include "support/scratch_directory.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own directory and looks at it in two ways: the code under test gets DOS
// names, while the helpers use the host's file system directly, so a mistake in name lookup cannot
// hide itself. The DOS names mostly carry no directory, so the scratch directory has to be the
// current one while a test runs. Tests usually lay out host files, call the DOS layer, then
// compare both the bytes and the full list of names, which also exposes stray temporaries.
class DosFilesTest : public ::testing::Test {
protected:
    void writeHostFile(const std::string& name, const std::string& bytes) {
        // The stream is a temporary, closed at the end of this statement, so the bytes are in the
        // file before the code under test opens it.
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
        // Directory iteration has no set order; sorting lets the tests compare against a fixed
        // list.
        std::sort(names.begin(), names.end());
        return names;
    }
    template <typename Action>
    FailureKind failureOf(Action action) {
        // Only PlatformFailure is turned into a kind; another exception goes on to the test
        // framework and fails the test. When nothing is thrown the failure is recorded and Other
        // returned, so the caller's comparison still has a value.
        try {
            action();
        } catch (const PlatformFailure& failure) {
            return failure.kind();
        }
        ADD_FAILURE() << "no failure";
        return FailureKind::Other;
    }
    // Must stay declared before root_, whose initializer asks it for the path; members are
    // initialized in the order of declaration.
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
    // Records are numbered from 1 and are 32 bytes long, so record n starts at (n - 1) * 32.
    // Writing 1 and 3 puts bytes at 0 and 64, makes the length 96 and leaves 32 to 63 as a hole
    // that reads as zeros.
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

    // Of the 40 bytes, 32 fill record 1 and 8 are left for record 2, whose other 24 bytes must
    // read as zero and not as an error.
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
    // Writing at the start does not shorten the file: two bytes are replaced and the other eight
    // stay. A caller that wants the old contents gone uses replaceDosFile.
    EXPECT_EQ(readHostFile("out.mid"), "ab23456789");
    deleteDosFile("OUT.MID");
    EXPECT_TRUE(hostNames().empty());
}

TEST_F(DosFilesTest, FailuresCarryTheKindDosWouldReport) {
    // The directory is made in lower case and asked for as SUB, so the lookup must ignore case
    // before it can tell that the name is a directory.
    fs::create_directory(root_ / "sub");
    writeHostFile("ro.ctv", "x");
    EXPECT_EQ(failureOf([] { openForReading("MISSING.CTV"); }), FailureKind::FileNotFound);
    // A missing directory is told apart from a missing file, although POSIX reports ENOENT for
    // both.
    EXPECT_EQ(failureOf([] { openForReading("NODIR\\SONG.CTV"); }), FailureKind::PathNotFound);
    EXPECT_EQ(failureOf([] { openRecordFile("A:\\SONG.CTV"); }), FailureKind::DiskNotReady);
    EXPECT_EQ(failureOf([] { openRecordFile("SUB"); }), FailureKind::IsDirectory);
    EXPECT_EQ(failureOf([] { deleteDosFile("MISSING.CTV"); }), FailureKind::FileNotFound);
    EXPECT_EQ(failureOf([] { openRecordFile("SO?G.CTV"); }), FailureKind::BadFileName);
    EXPECT_TRUE(hostNames() == (std::vector<std::string>{"ro.ctv", "sub"}));  // nothing created by a failure
}

TEST(DosFileErrors, ErrnoMapsToDosFailures) {
    // ENOENT alone means a file not found here, so the missing directory in the test above cannot
    // be recognized from this table. EFBIG counts as a full disk, which lets the tests below
    // imitate one with a file size limit.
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
    // Much longer than the new contents, so bytes left over from the old file would show.
    writeHostFile("song.mid", std::string(500, 'o'));
    ::chmod((root_ / "song.mid").c_str(), 0640);
    replaceDosFile("SONG.MID", "new", WriteCare::Durable);
    EXPECT_EQ(readHostFile("song.mid"), "new");  // the existing file, found ignoring case, replaced whole
    struct stat info {};
    ASSERT_EQ(::stat((root_ / "song.mid").c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also holds and keeps the permissions.
    EXPECT_EQ(info.st_mode & 07777, 0640u);
    // The length is given because the text begins with a zero byte, at which a plain C string
    // would end. The new file takes its name exactly as written, in upper case.
    replaceDosFile("FRESH.MID", std::string("\0\x01", 2), WriteCare::Durable);
    EXPECT_EQ(readHostFile("FRESH.MID"), std::string("\0\x01", 2));
    EXPECT_TRUE(hostNames() == (std::vector<std::string>{"FRESH.MID", "song.mid"}));  // no temporary left
}

TEST_F(DosFilesTest, ReplaceFollowsASymbolicLink) {
    writeHostFile("target.mid", "old");
    fs::create_symlink(root_ / "target.mid", root_ / "link.mid");
    replaceDosFile("LINK.MID", "new", WriteCare::Durable);
    // Renaming a new file over the link would leave an ordinary file here and the target
    // unchanged; both checks together rule that out.
    EXPECT_TRUE(fs::is_symlink(root_ / "link.mid"));
    EXPECT_EQ(readHostFile("target.mid"), "new");
}

// A link that leads nowhere is no name a new file may take: the replace is
// refused and the link stays, still leading where it did.
TEST_F(DosFilesTest, ReplaceThroughALinkThatLeadsNowhereIsRefusedAndTheLinkStays) {
    fs::create_symlink("gone.mid", root_ / "link.mid");
    // Both levels of care are tried because neither may create gone.mid or put a file in the
    // link's place. The listing shows the link itself, so a created target would be a second name.
    for (WriteCare care : {WriteCare::Quick, WriteCare::Durable}) {
        EXPECT_EQ(failureOf([care] { replaceDosFile("LINK.MID", "new", care); }), FailureKind::FileNotFound);
        EXPECT_TRUE(fs::is_symlink(root_ / "link.mid"));
        EXPECT_EQ(fs::read_symlink(root_ / "link.mid"), "gone.mid");
        EXPECT_TRUE(hostNames() == std::vector<std::string>{"link.mid"});
    }
}

TEST_F(DosFilesTest, FailedReplaceLeavesTheOldFileAndNoTemporary) {
    writeHostFile("song.mid", "old contents");
    writeHostFile("ro.mid", "read only");
    ::chmod((root_ / "ro.mid").c_str(), 0444);
    EXPECT_EQ(failureOf([] { replaceDosFile("RO.MID", "new", WriteCare::Durable); }), FailureKind::PermissionDenied);
    EXPECT_EQ(failureOf([] { replaceDosFile("NODIR\\SONG.MID", "new", WriteCare::Durable); }),
              FailureKind::PathNotFound);

    // A full disk, made by a file size limit below the new contents.
    auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit saved{};
    ::getrlimit(RLIMIT_FSIZE, &saved);
    rlimit small = saved;
    // Only the soft limit is lowered, so the process may raise it again without privileges. 100
    // bytes lie well below the 1000 to be written.
    small.rlim_cur = 100;
    ::setrlimit(RLIMIT_FSIZE, &small);
    FailureKind full = failureOf([] { replaceDosFile("SONG.MID", std::string(1000, 'n'), WriteCare::Durable); });
    ::setrlimit(RLIMIT_FSIZE, &saved);
    // Limit and signal handling are put back before anything is checked, so that neither the
    // test's own output nor later tests run under them.
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(full, FailureKind::DiskFull);

    EXPECT_EQ(readHostFile("song.mid"), "old contents");
    EXPECT_EQ(readHostFile("ro.mid"), "read only");
    EXPECT_TRUE(hostNames() == (std::vector<std::string>{"ro.mid", "song.mid"}));
}

// Something that is no file, under a name in the current directory; an empty
// text, or why it cannot be made here.
enum class Node { Fifo, Device, Directory, Socket };

// Returns text instead of failing, so the caller can decide which kinds may be missing on this
// machine: making a device node usually needs privileges that the others do not.
std::string makeNode(Node node, const std::string& name) {
    switch (node) {
        case Node::Fifo:
            return ::mkfifo(name.c_str(), 0666) == 0 ? "" : "mkfifo failed";
        case Node::Device:
            return makeDeviceNode(name);
        case Node::Directory:
            return fs::create_directory(name) ? "" : "mkdir failed";
        case Node::Socket: {
            const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
            if (socket < 0) {
                return "socket failed";
            }
            // Zeroed first because copy adds no ending zero; with at most size - 1 characters
            // copied, the path stays terminated.
            sockaddr_un address{};
            address.sun_family = AF_UNIX;
            name.copy(address.sun_path, sizeof address.sun_path - 1);
            // It is bind that creates the name in the directory; the socket call alone leaves
            // nothing there.
            const int bound = ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
            ::close(socket);  // the socket's name stays
            return bound == 0 ? "" : "bind failed";
        }
    }
    return "no such node";
}

// Reading a FIFO would wait for a writer for ever and a device never ends:
// every open and every replace refuses them at once, saying what they are,
// and leaves them as they were.
TEST_F(DosFilesTest, NamesThatAreNoFileAreRefusedAtOnceSayingWhatTheyAre) {
    const struct {
        Node node;
        FailureKind kind;
    } nodes[] = {{Node::Fifo, FailureKind::IsFifo},
                 {Node::Device, FailureKind::IsDevice},
                 {Node::Directory, FailureKind::IsDirectory},
                 {Node::Socket, FailureKind::IsSocket}};
    // Lambdas that capture nothing convert to plain function pointers, so the five operations fit
    // in one table. A new way to open or replace a file belongs here, to be tried against all four
    // kinds of node.
    const struct {
        const char* what;
        void (*operation)();
    } operations[] = {
        {"open for reading", [] { openForReading("NODE.CTV"); }},
        {"open for records", [] { openRecordFile("NODE.CTV"); }},
        {"open for bytes", [] { openByteFile("NODE.CTV"); }},
        {"quick replace", [] { replaceDosFile("NODE.CTV", "new", WriteCare::Quick); }},
        {"durable replace", [] { replaceDosFile("NODE.CTV", "new", WriteCare::Durable); }},
    };
    for (const auto& n : nodes) {
        if (const std::string why = makeNode(n.node, "node.ctv"); !why.empty()) {
            // Only the device may be left out; for the other kinds a failure to create one ends
            // the test.
            ASSERT_EQ(n.node, Node::Device) << why;
            std::cout << "device case skipped: " << why << '\n';
            continue;
        }
        // Taken before the operations and compared after each one, so a replace that put an
        // ordinary file in the node's place is noticed even if it also reported a failure.
        const fs::file_type type = fs::status("node.ctv").type();
        for (const auto& o : operations) {
            EXPECT_EQ(failureOf(o.operation), n.kind) << o.what << " of " << failureMessage(n.kind);
            EXPECT_EQ(fs::status("node.ctv").type(), type) << o.what;
            EXPECT_TRUE(hostNames() == std::vector<std::string>{"node.ctv"}) << o.what;
        }
        // The name has to be free for the next kind of node. The directory is still empty, so a
        // plain remove is enough for it too.
        fs::remove("node.ctv");
    }
}

// A name written to is looked for by its host name in any case, never as
// another file's alias: CANCI_~1.MID is the alias of cancióz.mid, and
// writing CANCI_~1.MID makes a file of that name beside it.
TEST_F(DosFilesTest, ReplaceFindsTheOldFileByItsHostNameNeverThroughAnAlias) {
    // When two names differ only in case, the exact spelling wins, as the second and third cases
    // show from either side. The last two ask for names shaped like aliases of the long names;
    // each must end as a second file beside the untouched one.
    const struct {
        std::vector<std::string> files;
        const char* dosName;
        const char* written;
    } cases[] = {
        {{"song.mid"}, "SONG.MID", "song.mid"},
        {{"SONG.MID", "song.mid"}, "song.mid", "song.mid"},
        {{"SONG.MID", "song.mid"}, "SONG.MID", "SONG.MID"},
        {{"canci\xc3\xb3z.mid"}, "CANCI_~1.MID", "CANCI_~1.MID"},
        {{"my first melody.ctv"}, "MYFIRS~1.CTV", "MYFIRS~1.CTV"},
    };
    for (const auto& c : cases) {
        // The cases share one directory, so what the last one left is cleared. hostNames returns a
        // finished list, so removing files does not disturb the loop.
        for (const auto& name : hostNames()) {
            fs::remove(root_ / name);
        }
        for (const auto& name : c.files) {
            // Each file holds its own name, so the check below can tell that every file but the
            // written one kept exactly its own bytes.
            writeHostFile(name, "old " + name);
        }
        replaceDosFile(c.dosName, "new", WriteCare::Quick);
        EXPECT_EQ(readHostFile(c.written), "new") << c.dosName;
        std::vector<std::string> expected = c.files;
        for (const auto& name : c.files) {
            if (name != c.written) {
                EXPECT_EQ(readHostFile(name), "old " + name) << c.dosName;
            }
        }
        // A name that was not there at the start counts as a new file and is added; otherwise the
        // list of names must stay the same.
        if (std::find(expected.begin(), expected.end(), c.written) == expected.end()) {
            expected.push_back(c.written);
        }
        std::sort(expected.begin(), expected.end());
        EXPECT_TRUE(hostNames() == expected) << c.dosName;
    }
}

// Write permission as an ordinary user has it: the old file is replaced only
// when the user may write it, whatever the directory allows; it keeps its
// owner, group and mode where the user may set them; in a directory that
// takes no new file a writable old file is rewritten in place.
TEST_F(DosFilesTest, ReplaceHonoursTheUsersOwnAccessToTheOldFile) {
    if (!canBecomeNobody())
        GTEST_SKIP() << "only root can make the files of another user to try";
    ::chmod(root_.c_str(), 0755);
    struct Owner {
        uid_t uid;
        gid_t gid;
        mode_t mode;
    };
    constexpr uid_t kRoot = 0;
    // Each case gives the file before and after. In a directory the user may write to, the
    // replacement is a new file, so a file of root's with mode 0664 ends up owned by the user, and
    // keeps its group only if the user belongs to it. Rewritten in place, it stays root's. Being
    // able to replace a name in the directory does not suffice: the first two cases are refused
    // because the old file itself is not writable.
    const struct Case {
        const char* what;
        bool usersDirectory;  // else root's, which takes no new file from the user
        bool old;
        Owner before;
        const char* failure;  // empty when replaced
        Owner after;
    } cases[] = {
        {"someone else's file in the user's directory",
         true,
         true,
         {kRoot, kRoot, 0644},
         "Permission denied",
         {kRoot, kRoot, 0644}},
        {"the user's read-only file",
         true,
         true,
         {kNobodyUser, kNobodyGroup, 0444},
         "Permission denied",
         {kNobodyUser, kNobodyGroup, 0444}},
        {"someone else's file where no file may be made",
         false,
         true,
         {kRoot, kRoot, 0644},
         "Permission denied",
         {kRoot, kRoot, 0644}},
        {"a new file where no file may be made", false, false, {}, "Permission denied", {}},
        {"a writable file where no file may be made: in place",
         false,
         true,
         {kRoot, kRoot, 0666},
         "",
         {kRoot, kRoot, 0666}},
        {"the user's own file keeps its mode",
         true,
         true,
         {kNobodyUser, kNobodyGroup, 0604},
         "",
         {kNobodyUser, kNobodyGroup, 0604}},
        {"a file of the user's group keeps the group",
         true,
         true,
         {kRoot, kNobodyGroup, 0664},
         "",
         {kNobodyUser, kNobodyGroup, 0664}},
        {"a group the user is not in cannot be kept",
         true,
         true,
         {kNobodyUser, kRoot, 0660},
         "",
         {kNobodyUser, kNobodyGroup, 0660}},
        {"a new file in the user's directory", true, false, {}, "", {kNobodyUser, kNobodyGroup, 0644}},
    };
    int number = 0;
    for (const Case& c : cases) {
        for (WriteCare care : {WriteCare::Quick, WriteCare::Durable}) {
            // Each case runs once for either care in a directory of its own, so owners and modes
            // never carry over from one run to the next.
            const fs::path directory = root_ / ("case" + std::to_string(++number));
            fs::create_directory(directory);
            ::chmod(directory.c_str(), 0755);
            if (c.usersDirectory) {
                ASSERT_EQ(::chown(directory.c_str(), kNobodyUser, kNobodyGroup), 0);
            }
            const fs::path file = directory / "SONG.MID";
            if (c.old) {
                std::ofstream(file) << "old";
                ASSERT_EQ(::chown(file.c_str(), c.before.uid, c.before.gid), 0);
                // Set explicitly, because the mode a stream gives a new file depends on the umask
                // of whoever runs the tests.
                ASSERT_EQ(::chmod(file.c_str(), c.before.mode), 0);
            }
            // The work runs as the ordinary user and its outcome comes back as text, empty for
            // success, to be checked outside. The umask is fixed so that a new file's expected
            // 0644 holds wherever the tests run. Each return is a std::string, since the lambda's
            // return type is deduced and the returns must agree.
            const std::string answer = asNobody([&] {
                ::umask(022);
                fs::current_path(directory);
                try {
                    replaceDosFile("SONG.MID", "new bytes", care);
                } catch (const PlatformFailure& failure) {
                    return std::string(failureMessage(failure.kind()));
                }
                return std::string();
            });
            const std::string what = std::string(c.what) + (care == WriteCare::Quick ? ", quick" : ", durable");
            EXPECT_EQ(answer, c.failure) << what;
            struct stat info {};
            const bool exists = ::stat(file.c_str(), &info) == 0;
            // A file must be there if it was before or if the replace succeeded. Only the refused
            // new file leaves the directory empty.
            EXPECT_EQ(exists, c.old || *c.failure == '\0') << what;
            if (exists) {
                std::ifstream in(file);
                EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), *c.failure ? "old" : "new bytes")
                    << what;
                EXPECT_EQ(info.st_uid, c.after.uid) << what;
                EXPECT_EQ(info.st_gid, c.after.gid) << what;
                EXPECT_EQ(info.st_mode & 07777, c.after.mode) << what;
            }
            const auto names = std::distance(fs::directory_iterator(directory), fs::directory_iterator());
            // Counting entries catches a temporary under whatever name: one beside the song would
            // make two, one after a refused new file would make one instead of none.
            EXPECT_EQ(names, exists ? 1 : 0) << what << ": a temporary file was left";
        }
    }
}

// A rewrite in place has no copy of the old bytes on disk: when it fails
// part-way (here at a file size limit), they are put back.
TEST_F(DosFilesTest, AFailedRewriteInPlacePutsTheOldBytesBack) {
    if (!canBecomeNobody())
        GTEST_SKIP() << "only root can make a directory the user may not write to";
    ::chmod(root_.c_str(), 0755);
    // The directory belongs to another user and takes no new file, but the song is writable by
    // everyone, so the replace has to go the way of the rewrite in place.
    writeHostFile("song.mid", std::string(100, 'o'));
    ::chmod((root_ / "song.mid").c_str(), 0666);
    for (WriteCare care : {WriteCare::Quick, WriteCare::Durable}) {
        const std::string answer = asNobody([&] {
            fs::current_path(root_);
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit small{};
            ::getrlimit(RLIMIT_FSIZE, &small);
            // The limit lies between the old 100 bytes and the new 5000: the rewrite can overwrite
            // the old contents before it fails, yet putting them back still fits. With a limit
            // below 100 the old bytes could not be written back in full.
            small.rlim_cur = 1000;
            ::setrlimit(RLIMIT_FSIZE, &small);
            try {
                replaceDosFile("SONG.MID", std::string(5000, 'n'), care);
            } catch (const PlatformFailure& failure) {
                return std::string(failureMessage(failure.kind()));
            }
            return std::string("replaced");
        });
        EXPECT_EQ(answer, "Disk full");
        // The length counts as much as the bytes: anything written past the first 100 must be cut
        // off again. The second round starts from this same file, so it also relies on the first
        // having restored it.
        EXPECT_EQ(readHostFile("song.mid"), std::string(100, 'o'));
        EXPECT_TRUE(hostNames() == std::vector<std::string>{"song.mid"});
    }
}

}  // namespace
