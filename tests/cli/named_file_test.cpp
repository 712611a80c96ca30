// SPDX-License-Identifier: GPL-3.0-or-later
// Which arguments are DOS words and which host paths, and the host names
// made from them, in a directory holding the files a user might have.

#include "cli/named_file.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "convert/main_flow.h"
#include "support/scratch_directory.h"

namespace {

class NamedFileTest : public testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories("sub");
        std::filesystem::create_directories("dir");
        std::filesystem::create_directories("dots.d");
        for (const char* name : {"SONG.CTV", "my-song.ctv", "My Song.ctv", "sub/INNOGIOI.CTV", "tune.Ctv", "notes",
                                 "song.v2.ctv", "both.ctv", "both.CTV", "dots.d/x.ctv"}) {
            writeHostFile(name, "x");
        }
        ::mkfifo("pipe.ctv", 0600);
    }
    ScratchDirectory scratch;
};

TEST_F(NamedFileTest, DosWordsAndHostPaths) {
    constexpr auto dos = NamedFile::Form::DosWord;
    constexpr auto host = NamedFile::Form::HostPath;
    const struct {
        const char* argument;
        NamedFile::Form form;
        const char* hostPath;  // for a host path
    } cases[] = {
        // The DOS rules find a score, and nothing is there as given: the old
        // command line. So too where they find the very file named.
        {"song", dos, ""},
        {"SONG.CTV", dos, ""},
        {"song.xyz", dos, ""},
        {"tune", dos, ""},  // tune.Ctv, found ignoring case
        {"tune.Ctv", dos, ""},
        // There as given: that file, wherever the DOS rules would lead.
        {"song.v2.ctv", host, "song.v2.ctv"},  // not SONG.CTV, where DOS cuts at the first dot
        {"both.ctv", host, "both.ctv"},        // not both.CTV, which BOTH.CTV finds first
        {"sub\\innogioi", dos, ""},
        {"  song  ", dos, ""},
        // The DOS rules find nothing: a host file of that name is taken.
        {"my-song", host, "my-song.ctv"},  // DOS reads MY.CTV
        {"my-song.ctv", host, "my-song.ctv"},
        {"notes", host, "notes"},
        {"dir", host, "dir"},            // a directory: the open says so
        {"pipe", dos, ""},               // the DOS rules find it, and refuse it as a FIFO
        {"pipe.ctv", host, "pipe.ctv"},  // named as given: read as a stream
        // Nothing anywhere: the DOS rules say what is missing.
        {"gone", dos, ""},
        {"..\\song", dos, ""},
        {"", dos, ""},
        // A "/" or a blank: always a host path, with .ctv in any case added.
        {"./SONG.CTV", host, "./SONG.CTV"},
        {"./song", host, "./song"},  // the base is matched exactly
        {"./tune", host, "./tune.Ctv"},
        {"./both", host, "./both.ctv"},  // the small extension first
        {"./pipe", host, "./pipe.ctv"},
        {"sub/INNOGIOI", host, "sub/INNOGIOI.CTV"},
        {"sub/innogioi", host, "sub/innogioi"},
        {"dots.d/x", host, "dots.d/x.ctv"},
        {"sub/", host, "sub/"},
        {"My Song", host, "My Song.ctv"},
        {"My Song.ctv", host, "My Song.ctv"},
        {"No Such Song", host, "No Such Song"},
        {"/", host, "/"},
    };
    for (const auto& c : cases) {
        const NamedFile named = classifyNamedFile(c.argument, "ctv", dosScoreName);
        EXPECT_EQ(named.form, c.form) << "'" << c.argument << "'";
        EXPECT_EQ(named.argument, c.argument);
        if (c.form == host) {
            EXPECT_EQ(named.hostPath, c.hostPath) << "'" << c.argument << "'";
            EXPECT_EQ(named.asGiven, named.hostPath == c.argument) << "'" << c.argument << "'";
        }
    }
    EXPECT_EQ(classifyNamedFile("-", "ctv", dosScoreName).form, NamedFile::Form::StandardInput);
    const std::string absolute = scratch.path().string() + "/sub/INNOGIOI";
    const NamedFile named = classifyNamedFile(absolute, "ctv", dosScoreName);
    EXPECT_EQ(named.form, host);
    EXPECT_EQ(named.hostPath, absolute + ".CTV");
}

TEST(HostNames, MadeBesideAndFromTheArgument) {
    const struct {
        const char* hostPath;
        const char* beside;
    } beside[] = {
        {"x.ctv", "x.mid"},
        {"X.CTV", "X.MID"},
        {"a/Song.Ctv", "a/Song.Mid"},
        {"song.v2.ctv", "song.v2.mid"},
        {"canci\xc3\xb3n.ctv", "canci\xc3\xb3n.mid"},
        {"a.c", "a.mid"},
        {"a.C", "a.MID"},
        {"notes", "notes.mid"},
        {"NOTES", "NOTES.MID"},
        {".hidden", ".hidden.mid"},
        {"dots.d/notes", "dots.d/notes.mid"},
    };
    for (const auto& b : beside) {
        EXPECT_EQ(hostFileBeside(b.hostPath, "mid"), b.beside) << b.hostPath;
    }
    const struct {
        const char* argument;
        const char* made;
    } made[] = {
        {"new", "new.ctv"},         {"NEW", "NEW.CTV"},           {"new.CTV", "new.CTV"},
        {"dir/New", "dir/New.ctv"}, {"song.txt", "song.txt.ctv"}, {"dots.d/NEW", "dots.d/NEW.CTV"},
    };
    for (const auto& m : made) {
        EXPECT_EQ(hostFileToMake(m.argument, "ctv"), m.made) << m.argument;
    }
    EXPECT_EQ(hostBaseName("/tunes/Green Sleeves.ctv"), "Green Sleeves");
    EXPECT_EQ(hostBaseName("dots.d/x"), "x");
    EXPECT_EQ(hostBaseName("a.b.c"), "a.b");
    EXPECT_EQ(hostBaseName(".ctv"), ".ctv");
}

}  // namespace
