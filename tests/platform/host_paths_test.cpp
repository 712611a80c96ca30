// SPDX-License-Identifier: GPL-3.0-or-later
// Host paths taken apart and resolved as the editor's copies and
// comparisons need them.

#include "platform/host_paths.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/scratch_directory.h"

namespace {

// Checks how host paths are split into name, parent and stem, and how they resolve to one real
// location. The splitting is tested on plain text with a table of cases, while resolving runs on a
// scratch directory with a symbolic link in it. The last test takes the current directory away.
struct PartsCase {
    const char* path;
    const char* name;
    const char* parent;
    const char* stem;
};

TEST(HostPathsTest, NamesParentsAndStems) {
    // A leading dot starts no extension, so .profile is its own stem; a path ending in a slash has
    // an empty name.
    const PartsCase cases[] = {
        {"/home/anna/SONG.CTV", "SONG.CTV", "/home/anna", "SONG"},
        {"SONG.CTV", "SONG.CTV", "", "SONG"},
        {"/SONG.CTV", "SONG.CTV", "/", "SONG"},
        {"tunes/waltz.old.ctv", "waltz.old.ctv", "tunes", "waltz.old"},
        {"/home/anna/.profile", ".profile", "/home/anna", ".profile"},
        {"/home/anna/", "", "/home/anna", ""},
        {"NOEXT", "NOEXT", "", "NOEXT"},
    };
    for (const PartsCase& c : cases) {
        EXPECT_EQ(hostFileName(c.path), c.name) << c.path;
        EXPECT_EQ(hostParentPath(c.path), c.parent) << c.path;
        EXPECT_EQ(hostFileStem(c.path), c.stem) << c.path;
    }
}

TEST(HostPathsTest, TwoNamesOfOneFileResolveAlike) {
    ScratchDirectory scratch;
    // The scratch path may itself pass through a link, so the expected values are built on its
    // canonical form.
    const std::string here = std::filesystem::canonical(scratch.path()).string();
    EXPECT_EQ(hostWorkingDirectory(), here);
    std::filesystem::create_directory("real");
    writeHostFile("real/SONG.CTV", "x");
    std::filesystem::create_directory_symlink("real", "link");
    EXPECT_EQ(resolvedHostPath("link/SONG.CTV"), here + "/real/SONG.CTV");
    EXPECT_EQ(resolvedHostPath(absoluteHostPath("real/../link/SONG.CTV")), here + "/real/SONG.CTV");
    // Not made yet: the folder resolved, the name kept.
    EXPECT_EQ(resolvedHostPath("link/NEW.CTV"), here + "/real/NEW.CTV");
    EXPECT_EQ(resolvedHostPath("NEW.CTV"), here + "/NEW.CTV");
    // With no existing folder to resolve, the path comes back unchanged.
    EXPECT_EQ(resolvedHostPath("/no/such/folder/NEW.CTV"), "/no/such/folder/NEW.CTV");
    EXPECT_EQ(absoluteHostPath("/abs/SONG.CTV"), "/abs/SONG.CTV");
}

TEST(HostPathsTest, ARemovedWorkingDirectoryIsNone) {
    ScratchDirectory scratch;
    std::filesystem::create_directory("gone");
    ASSERT_EQ(::chdir("gone"), 0);
    std::filesystem::remove(scratch.path() / "gone");
    EXPECT_EQ(hostWorkingDirectory(), "");
    // Returns to a directory that exists before the scratch directory is torn down.
    ASSERT_EQ(::chdir(scratch.path().c_str()), 0);
}

}  // namespace
