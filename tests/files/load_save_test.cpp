// SPDX-License-Identifier: GPL-3.0-or-later
// The load and save dialogs, on the headless host with scripted keys: what
// they write and read, and how a failing save or a damaged file is refused
// with a box while the melody stays as it was.

#include "files/load_save.h"

#include <gtest/gtest.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

#include <csignal>
#include <functional>
#include <iostream>

#include "core/score_model.h"
#include "host/headless/headless_host.h"
#include "support/as_nobody.h"
#include "support/device_node.h"
#include "support/editor_harness.h"
#include "support/score_bytes.h"
#include "support/scratch_directory.h"

namespace {

std::string record(std::initializer_list<int> fields, const std::string& text = "") {
    std::string field = text;
    field.resize(20, ' ');
    return noteBytes(fields) + field;
}

// A score of n notes, each with a text.
void fillScore(int n, int16_t tempo, int16_t clef) {
    newScore();
    score.clef = clef;
    score.tempo = tempo;
    score.notes[0] = Note{0, tempo, 0, 0, 0, clef};
    for (int i = 1; i <= n; ++i) {
        score.notes[i] =
            Note{static_cast<int16_t>(i),     static_cast<int16_t>(i % 8 + 1),      static_cast<int16_t>(i % 3),
                 static_cast<int16_t>(i % 5), static_cast<int16_t>(i % 2 ? 0 : -1), 0};
        score.texts[i] = "N" + std::to_string(i);
    }
    score.noteCount = static_cast<int16_t>(n);
    editor.modified = true;
}

// What must survive a refused save or load.
struct Snapshot {
    std::array<Note, kMaxNotes + 1> notes;
    std::array<std::string, kMaxNotes + 1> texts;
    int16_t noteCount, clef, tempo;
    bool modified;
    std::string fileName;
    static Snapshot take() {
        return {score.notes, score.texts, score.noteCount, score.clef, score.tempo, editor.modified, editor.fileName};
    }
    void expectUnchanged() const {
        EXPECT_EQ(score.notes, notes);
        EXPECT_EQ(score.texts, texts);
        EXPECT_EQ(score.noteCount, noteCount);
        EXPECT_EQ(score.clef, clef);
        EXPECT_EQ(score.tempo, tempo);
        EXPECT_EQ(editor.modified, modified);
        EXPECT_EQ(editor.fileName, fileName);
    }
};

class LoadSaveTest : public ::testing::Test {
protected:
    void SetUp() override { startEditorOnly(host); }
    void TearDown() override { installHost(nullptr); }

    // The two text lines of the failure box.
    static std::string boxLine(int row) {
        std::string text = screenText(row, 22, 52, 7, 1);
        return text.substr(0, text.find_last_not_of(' ') + 1);
    }

    ScratchDirectory scratch;
    HeadlessHost host;
};

TEST_F(LoadSaveTest, SaveWritesTheTypedNameAndLoadReadsItBack) {
    fillScore(12, 144, 7);
    score.texts[0] = "HEAD";
    const Snapshot saved = Snapshot::take();
    host.text("tune\r");
    ASSERT_TRUE(saveScore());
    EXPECT_EQ(editor.fileName, "TUNE");
    EXPECT_EQ(hostListing(), "TUNE.CTV");
    EXPECT_EQ(readHostFile("TUNE.CTV").size(), 13u * 32);
    EXPECT_EQ(screenText(21, 22, 10, 15, 1), "Nome File:");

    newScore();
    host.key('\r');
    ASSERT_TRUE(loadScore());
    EXPECT_EQ(score.notes, saved.notes);
    EXPECT_EQ(score.texts, saved.texts);
    EXPECT_EQ(score.noteCount, 12);
    EXPECT_EQ(editor.fileName, "TUNE");
    EXPECT_FALSE(editor.modified);
}

TEST_F(LoadSaveTest, SaveDialogStartsWithTheCurrentNameAndEscWritesNothing) {
    fillScore(1, 90, 1);
    editor.fileName = "OLD";
    host.key('\r');
    ASSERT_TRUE(saveScore());
    EXPECT_EQ(hostListing(), "OLD.CTV");

    host.text("X");
    host.key('\x1B');
    EXPECT_FALSE(saveScore());
    EXPECT_EQ(hostListing(), "OLD.CTV");
    EXPECT_EQ(editor.fileName, "OLD");
}

TEST_F(LoadSaveTest, SaveIntoASubdirectoryNamedInAnyCase) {
    std::filesystem::create_directory("tunes");
    fillScore(2, 90, 1);
    host.text("TUNES\\SONG\r");
    ASSERT_TRUE(saveScore());
    EXPECT_TRUE(std::filesystem::exists("tunes/SONG.CTV"));
    EXPECT_EQ(editor.fileName, "TUNES\\SONG");
}

TEST_F(LoadSaveTest, FailingSaveShowsWhyAndLosesNothing) {
    std::filesystem::create_directory("BUSY.CTV");  // a directory under the score's name
    writeHostFile("LOCKED.CTV", "old bytes");
    ::chmod("LOCKED.CTV", 0444);
    struct Case {
        std::string typed;
        std::string reason;
    };
    const Case cases[] = {
        {"A:", "nome file non valido"}, {"\\", "nome file non valido"},     {"NOWHERE\\SONG", "percorso non trovato"},
        {"A:SONG", "disco non pronto"}, {"Q:SONG", "percorso non trovato"}, {"LOCKED", "accesso negato"}};
    fillScore(5, 100, 2);
    editor.fileName = "KEEP";
    for (const Case& c : cases) {
        const Snapshot before = Snapshot::take();
        host.key('\x08');  // clear "KEEP" from the field
        host.key('\x08');
        host.key('\x08');
        host.key('\x08');
        host.text(c.typed + "\r");
        host.key(' ');  // closes the box
        EXPECT_FALSE(saveScore()) << c.typed;
        EXPECT_EQ(boxLine(21), "Errore: impossibile salvare il file") << c.typed;
        EXPECT_EQ(boxLine(22), c.reason) << c.typed;
        before.expectUnchanged();
    }
    EXPECT_EQ(readHostFile("LOCKED.CTV"), "old bytes");
    EXPECT_EQ(hostListing(), "BUSY.CTV LOCKED.CTV");

    for (int i = 0; i < 4; ++i) {
        host.key('\x08');
    }
    host.text("BUSY\r ");
    EXPECT_FALSE(saveScore());
    EXPECT_EQ(boxLine(21), "Errore: impossibile salvare il file");
    EXPECT_TRUE(std::filesystem::is_directory("BUSY.CTV"));
    EXPECT_EQ(hostListing(), "BUSY.CTV LOCKED.CTV");
}

TEST_F(LoadSaveTest, SaveIntoAWriteProtectedDirectoryIsDenied) {
    if (!canBecomeNobody()) {
        GTEST_SKIP() << "only root can make a directory that an ordinary user may not write to";
    }
    ::chmod(".", 0755);
    std::filesystem::create_directory("RO");
    ::chmod("RO", 0555);
    fillScore(1, 90, 1);
    const std::string answer = asNobody([&] {
        host.text("RO\\SONG\r ");
        const bool saved = saveScore();
        return std::string(saved ? "saved" : "refused") + ", " + boxLine(22) + ", " +
               (editor.modified ? "modified" : "not modified");
    });
    EXPECT_EQ(answer, "refused, accesso negato, modified");
    EXPECT_TRUE(std::filesystem::is_empty("RO"));
}

// Permissions as an ordinary user has them, whatever the directory allows:
// a file the user may not write is never replaced, and a writable file in a
// directory that takes no new file is rewritten in place, keeping its owner;
// when that rewrite fails its old bytes are put back.
TEST_F(LoadSaveTest, ASaveHonoursTheUsersOwnAccessToTheOldFile) {
    if (!canBecomeNobody()) {
        GTEST_SKIP() << "only root can make the files of another user to try";
    }
    ::chmod(".", 0755);
    const struct Case {
        const char* what;
        bool usersDirectory;  // else root's
        bool old;             // an old X.CTV of root's
        mode_t mode;
        off_t sizeLimit;  // 0: none
        const char* answer;
        bool replaced;
    } cases[] = {
        {"someone else's file in the user's directory", true, true, 0644, 0, "refused, accesso negato", false},
        {"someone else's file where no file may be made", false, true, 0644, 0, "refused, accesso negato", false},
        {"a new file where no file may be made", false, false, 0, 0, "refused, accesso negato", false},
        {"a writable file where no file may be made", false, true, 0666, 0, "saved", true},
        {"the same, past a file size limit", false, true, 0666, 100, "refused, disco pieno", false},
    };
    fillScore(12, 100, 3);  // 416 bytes
    int number = 0;
    for (const Case& c : cases) {
        const std::filesystem::path directory = scratch.path() / ("case" + std::to_string(++number));
        std::filesystem::create_directory(directory);
        ::chmod(directory.c_str(), 0755);
        if (c.usersDirectory) {
            ASSERT_EQ(::chown(directory.c_str(), kNobodyUser, kNobodyGroup), 0);
        }
        const std::filesystem::path file = directory / "X.CTV";
        if (c.old) {
            writeHostFile(file.string(), "old bytes");
            ::chmod(file.c_str(), c.mode);
        }
        const std::string answer = asNobody([&] {
            std::filesystem::current_path(directory);
            if (c.sizeLimit > 0) {
                std::signal(SIGXFSZ, SIG_IGN);
                rlimit limit{};
                ::getrlimit(RLIMIT_FSIZE, &limit);
                limit.rlim_cur = static_cast<rlim_t>(c.sizeLimit);
                ::setrlimit(RLIMIT_FSIZE, &limit);
            }
            host.text("X\r ");
            const bool saved = saveScore();
            return saved ? std::string("saved") : "refused, " + boxLine(22);
        });
        EXPECT_EQ(answer, c.answer) << c.what;
        struct stat info {};
        if (!c.old) {
            EXPECT_TRUE(std::filesystem::is_empty(directory)) << c.what;
            continue;
        }
        ASSERT_EQ(::stat(file.c_str(), &info), 0) << c.what;
        EXPECT_EQ(readHostFile(file.string()).size(), c.replaced ? 13u * 32 : 9u) << c.what;
        EXPECT_EQ(info.st_uid, 0u) << c.what;
        EXPECT_EQ(info.st_mode & 07777, c.mode) << c.what;
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(directory), {}), 1) << c.what;
    }
}

TEST_F(LoadSaveTest, SaveOnAFullDiskKeepsTheOldFile) {
    std::filesystem::create_directory("small");
    if (::mount("tmpfs", "small", "tmpfs", 0, "size=8k") != 0) {
        GTEST_SKIP() << "no tmpfs can be mounted here to fill";
    }
    writeHostFile("small/SONG.CTV", "old");
    writeHostFile("small/filler", std::string(8192 - 4096, 'f'));
    fillScore(kMaxNotes, 90, 1);  // 128 kB: does not fit
    host.text("SMALL\\SONG\r ");
    const bool saved = saveScore();
    const std::string reason = boxLine(22);
    const std::string old = readHostFile("small/SONG.CTV");
    const auto names =
        std::distance(std::filesystem::directory_iterator("small"), std::filesystem::directory_iterator());
    ::umount("small");
    EXPECT_FALSE(saved);
    EXPECT_EQ(reason, "disco pieno");
    EXPECT_EQ(old, "old");
    EXPECT_EQ(names, 2);
    EXPECT_TRUE(editor.modified);
}

TEST_F(LoadSaveTest, DamagedFilesAreRefusedAndNothingChanges) {
    struct Case {
        std::string bytes;
        std::string headline;
    };
    const std::string header = record({0, 90, 0, 0, 0, 1});
    const Case cases[] = {
        {std::string(15, 'x'), "File danneggiato: nessun record"},
        {std::string(4002 * 32, '\0').replace(0, 32, header), "File danneggiato: oltre 4001 record"},
        {record({0, 0, 0, 0, 0, 1}) + record({15, 4, 0, 0, 0, 0}), "File danneggiato: tempo non valido"},
        {record({0, -5, 0, 0, 0, 1}), "File danneggiato: tempo non valido"},
    };
    fillScore(7, 120, 4);
    editor.fileName = "MINE";
    for (const Case& c : cases) {
        writeHostFile("BAD.CTV", c.bytes);
        const Snapshot before = Snapshot::take();
        host.key('\r');
        host.key(' ');
        EXPECT_FALSE(loadScore()) << c.headline;
        EXPECT_EQ(boxLine(21), c.headline);
        EXPECT_EQ(boxLine(22), "BAD.CTV");
        before.expectUnchanged();
    }
}

TEST_F(LoadSaveTest, UnusualValuesLoadAsTheyStand) {
    writeHostFile("ODD.CTV",
                  record({0, 1, 9, 9, 9, 99}, "H") + record({0, 0, 0, 0, 0, 0}) + record({99, 12, -1, 7, 3, 5}));
    host.key('\r');
    ASSERT_TRUE(loadScore());
    EXPECT_EQ(score.noteCount, 2);
    EXPECT_EQ(score.notes[0], (Note{0, 1, 9, 9, 9, 99}));
    EXPECT_EQ(score.notes[2], (Note{99, 12, -1, 7, 3, 5}));
    EXPECT_EQ(score.texts[0], "H");
}

TEST_F(LoadSaveTest, ShorterFileKeepsTheTextsAboveTheSlotAfterItsLastNote) {
    fillScore(10, 90, 1);
    std::string three = record({0, 90, 0, 0, 0, 1});
    for (int i = 1; i <= 3; ++i) {
        three += record({i, 4, 0, 0, 0, 0}, "NEW" + std::to_string(i));
    }
    writeHostFile("THREE.CTV", three);
    host.key('\r');
    ASSERT_TRUE(loadScore());
    EXPECT_EQ(score.noteCount, 3);
    EXPECT_EQ(score.texts[3], "NEW3");
    EXPECT_EQ(score.texts[4], "");
    EXPECT_EQ(score.texts[5], "N5");
    EXPECT_EQ(score.texts[10], "N10");
    for (int i = 4; i <= kMaxNotes; ++i) {
        ASSERT_EQ(score.notes[i], Note{}) << i;
    }
    EXPECT_EQ(editor.fileName, "THREE");
}

TEST_F(LoadSaveTest, NoScoreFileBeepsAndEscLoadsNothingWithoutABeep) {
    fillScore(2, 90, 1);
    const Snapshot before = Snapshot::take();
    writeHostFile("NOT.MID", "");
    EXPECT_FALSE(loadScore());
    EXPECT_EQ(host.beeps(), 1);

    writeHostFile("OTHER.CTV", record({0, 60, 0, 0, 0, 2}));
    host.key('\x1B');
    EXPECT_FALSE(loadScore());
    EXPECT_EQ(host.beeps(), 1);
    before.expectUnchanged();
}

TEST_F(LoadSaveTest, AFileWithALongHostNameLoadsThroughItsAlias) {
    writeHostFile("my first melody.ctv", record({0, 77, 0, 0, 0, 3}) + record({20, 4, 0, 0, 0, 0}));
    host.key('\r');
    ASSERT_TRUE(loadScore());
    EXPECT_EQ(editor.fileName, "MYFIRS~1");
    EXPECT_EQ(score.notes[0].value, 77);
    EXPECT_EQ(score.notes[1].step, 20);
}

// Aliases follow the sorted host names of the directory: a long name that
// another program adds in front takes LONGNA~1 over. Saving the loaded score
// under its unchanged name must still go back to the file it came from.
TEST_F(LoadSaveTest, SavingUnderTheLoadedAliasWritesTheSameHostFileAfterTheDirectoryChanged) {
    writeHostFile("longname_b.ctv", record({0, 77, 0, 0, 0, 3}) + record({20, 4, 0, 0, 0, 0}));
    host.key('\r');
    ASSERT_TRUE(loadScore());
    ASSERT_EQ(editor.fileName, "LONGNA~1");

    writeHostFile("LONGNAME_A.CTV", "someone else's melody");  // sorts first: now LONGNA~1
    score.notes[2] = Note{22, 3, 0, 0, 0, 0};
    score.noteCount = 2;
    editor.modified = true;
    host.key('\r');  // the field starts with LONGNA~1
    ASSERT_TRUE(saveScore());
    EXPECT_EQ(readHostFile("LONGNAME_A.CTV"), "someone else's melody");
    const std::string saved = readHostFile("longname_b.ctv");
    ASSERT_EQ(saved.size(), 3u * 32);
    EXPECT_EQ(saved.substr(64, 2), std::string("\x16\x00", 2));
    EXPECT_EQ(hostListing(), "LONGNAME_A.CTV longname_b.ctv");
    EXPECT_EQ(editor.fileName, "LONGNA~1");

    // Once the name has changed, the typed name decides alone (cut to eight
    // characters).
    host.text("\x08NEW\r");
    ASSERT_TRUE(saveScore());
    EXPECT_EQ(readHostFile("LONGNA~N.CTV"), saved);
    EXPECT_EQ(readHostFile("LONGNAME_A.CTV"), "someone else's melody");
}

// A load binds the name to the file in the current directory only: the same
// name in another directory is found afresh.
TEST_F(LoadSaveTest, TheLoadedNameInAnotherDirectoryIsFoundAfresh) {
    writeHostFile("SONG.CTV", record({0, 90, 0, 0, 0, 1}));
    host.key('\r');
    ASSERT_TRUE(loadScore());
    score.notes[1] = Note{15, 4, 0, 0, 0, 0};
    score.noteCount = 1;
    std::filesystem::create_directory("elsewhere");
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path("elsewhere");
    host.key('\r');
    const bool saved = saveScore();
    const std::string written = readHostFile("SONG.CTV");
    std::filesystem::current_path(previous);
    EXPECT_TRUE(saved);
    EXPECT_EQ(written.size(), 64u);
    EXPECT_EQ(readHostFile("SONG.CTV").size(), 32u);
}

// A name that is only another file's alias never replaces that file: the
// name a load left in the field (no binding here: the file was not loaded
// from this directory) makes a file of its own. A name is found by its host
// name in any case, the exact one first.
TEST_F(LoadSaveTest, ASaveFindsTheOldFileByItsHostNameNeverThroughAnAlias) {
    const struct Case {
        std::vector<std::string> files;
        std::string fileName;  // the text in the field; Enter saves it
        std::string written;
    } cases[] = {
        {{"canci\xc3\xb3n.ctv"}, "CANCI_~1", "CANCI_~1.CTV"},
        {{"my first melody.ctv"}, "MYFIRS~1", "MYFIRS~1.CTV"},
        {{"song.ctv"}, "SONG", "song.ctv"},
        {{"TUNE.CTV", "tune.ctv"}, "TUNE", "TUNE.CTV"},
        {{"melody.ctv", "Melody.ctv"}, "MELODY", "Melody.ctv"},  // the first in byte order
    };
    fillScore(2, 90, 1);
    for (const Case& c : cases) {
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            std::filesystem::remove(entry.path());
        }
        for (const auto& name : c.files) {
            writeHostFile(name, "old " + name);
        }
        editor.fileName = c.fileName;
        host.key('\r');
        ASSERT_TRUE(saveScore()) << c.fileName;
        EXPECT_EQ(readHostFile(c.written).size(), 3u * 32) << c.fileName;
        for (const auto& name : c.files) {
            if (name != c.written) {
                EXPECT_EQ(readHostFile(name), "old " + name) << c.fileName;
            }
        }
    }
}

// The score of a directory another program changed between the listing and
// the load: a FIFO would wait for ever and a device never ends. The load
// says what the name is and changes nothing.
TEST_F(LoadSaveTest, ALoadOfANameThatIsNoFileShowsTheBoxAndChangesNothing) {
    class ChangingHost : public HeadlessHost {
    public:
        std::function<void()> change;
        void inputPolled(bool found) override {
            if (change) {
                std::exchange(change, nullptr)();
            }
            HeadlessHost::inputPolled(found);
        }
    };
    const struct {
        std::function<void()> make;
        const char* reason;
    } cases[] = {
        {[] { ::mkfifo("SONG.CTV", 0666); }, "non \x8A un file (\x8A una FIFO)"},
        {[] { std::filesystem::create_symlink("DEVICE", "SONG.CTV"); }, "non \x8A un file (\x8A un dispositivo)"},
        {[] { std::filesystem::create_directory("SONG.CTV"); }, "non \x8A un file (\x8A una cartella)"},
        {[] {
             const int socket = ::socket(AF_UNIX, SOCK_STREAM, 0);
             sockaddr_un address{};
             address.sun_family = AF_UNIX;
             std::string("SONG.CTV").copy(address.sun_path, sizeof address.sun_path - 1);
             ::bind(socket, reinterpret_cast<const sockaddr*>(&address), sizeof address);
             ::close(socket);
         },
         "non \x8A un file (\x8A un socket)"},
    };
    fillScore(4, 120, 2);
    editor.fileName = "MINE";
    if (const std::string why = makeDeviceNode("DEVICE"); !why.empty()) {
        std::cout << "device case skipped: " << why << '\n';
    }
    for (const auto& c : cases) {
        if (!std::filesystem::exists("DEVICE") && std::string(c.reason).find("dispositivo") != std::string::npos) {
            continue;
        }
        ChangingHost changing;
        installHost(&changing);
        writeHostFile("SONG.CTV", record({0, 90, 0, 0, 0, 1}));
        changing.change = [&] {
            std::filesystem::remove("SONG.CTV");
            c.make();
        };
        const Snapshot before = Snapshot::take();
        changing.key('\r');
        changing.key(' ');
        EXPECT_FALSE(loadScore()) << c.reason;
        EXPECT_EQ(boxLine(21), "Errore: impossibile leggere il file");
        EXPECT_EQ(boxLine(22), c.reason);
        EXPECT_EQ(changing.itemsLeft(), 0u);
        before.expectUnchanged();
        installHost(&host);
        std::filesystem::remove_all("SONG.CTV");
    }
}

// The chooser offers only the files whose own extension is CTV: an editor's
// backup song.ctv~, a tune.ctv1 or an x.ctvz has an alias ending in .CTV
// but is no score.
TEST_F(LoadSaveTest, OnlyFilesWhoseOwnExtensionIsCtvAreOffered) {
    for (const char* name : {"song.ctv~", "tune.ctv1", "x.ctvz"}) {
        writeHostFile(name, record({0, 60, 0, 0, 0, 2}));
    }
    fillScore(2, 90, 1);
    const Snapshot before = Snapshot::take();
    EXPECT_FALSE(loadScore());
    EXPECT_EQ(host.beeps(), 1);
    before.expectUnchanged();

    writeHostFile("Real.Ctv", record({0, 77, 0, 0, 0, 3}));
    host.key('\r');
    ASSERT_TRUE(loadScore());
    EXPECT_EQ(editor.fileName, "REAL");
    EXPECT_EQ(score.notes[0].value, 77);
    EXPECT_EQ(screenText(13, 41, 12, 0, 7), "REAL.CTV    ");  // the one line of a 3-row window
    EXPECT_EQ(screenText(12, 50, 14, 15, 1), "SCELTA ARCHIVI");
}

// As DOS does, each typed component is cut to eight characters before the
// name is used: the chooser shows the name that was saved, and ABCDEFGHIJ
// and ABCDEFGH are one file.
TEST_F(LoadSaveTest, ATypedNameIsCutToEightCharactersAsDosCutsIt) {
    std::filesystem::create_directory("MYTUNESD");
    const struct {
        const char* typed;
        const char* fileName;
        const char* hostFile;
    } cases[] = {
        {"ABCDEFGHIJ", "ABCDEFGH", "ABCDEFGH.CTV"},
        {"ABCDEFGH", "ABCDEFGH", "ABCDEFGH.CTV"},
        {"MYTUNESDIR\\MELODIA1234", "MYTUNESD\\MELODIA1", "MYTUNESD/MELODIA1.CTV"},
    };
    fillScore(3, 90, 1);
    for (const auto& c : cases) {
        editor.fileName.clear();
        host.text(std::string(c.typed) + "\r");
        ASSERT_TRUE(saveScore()) << c.typed;
        EXPECT_EQ(editor.fileName, c.fileName);
        EXPECT_EQ(readHostFile(c.hostFile).size(), 4u * 32) << c.typed;
    }
    EXPECT_EQ(hostListing(), "ABCDEFGH.CTV MYTUNESD");
    host.key('\r');
    ASSERT_TRUE(loadScore());
    EXPECT_EQ(editor.fileName, "ABCDEFGH");
    EXPECT_EQ(screenText(13, 41, 12, 0, 7), "ABCDEFGH.CTV");
}

// A movement of the mouse counts as an arrow key, but the failure box must
// stay until it is answered: a twitch would hide it before it is read. Each
// script opens the box with a bad name, moves the mouse, then closes it;
// the box has waited for the closing key or click when nothing is left of
// the script.
TEST_F(LoadSaveTest, TheFailureBoxClosesOnAKeyOrAClickNeverOnAMovement) {
    const struct {
        const char* what;
        std::function<void(HeadlessHost&)> close;
    } closers[] = {
        {"a key", [](HeadlessHost& h) { h.key(' '); }},
        {"Enter", [](HeadlessHost& h) { h.key('\r'); }},
        {"an arrow key", [](HeadlessHost& h) { h.extendedKey(0x48); }},
        {"a left click", [](HeadlessHost& h) { h.mouseButtons(1); }},
        {"a right click", [](HeadlessHost& h) { h.mouseButtons(2); }},
    };
    fillScore(1, 90, 1);
    for (const auto& c : closers) {
        editor.fileName.clear();
        host.text("A:\r");
        host.mouseMove(40, 0);
        host.mouseMove(0, 40);
        host.mouseMove(-40, 0);
        host.mouseMove(0, -40);
        c.close(host);
        EXPECT_FALSE(saveScore()) << c.what;
        EXPECT_EQ(host.itemsLeft(), 0u) << c.what << ": the box closed before it";
        EXPECT_EQ(boxLine(21), "Errore: impossibile salvare il file") << c.what;
    }
}

// The click that picked a file may still be held when the load fails: it
// does not close the box, a new key or click does.
TEST_F(LoadSaveTest, TheClickThatOpenedTheFailureBoxDoesNotCloseIt) {
    writeHostFile("BAD.CTV", std::string(15, 'x'));
    fillScore(1, 90, 1);
    host.mouseButtons(1, 10);  // Enter in the chooser, held for ten reads
    host.key(' ');
    EXPECT_FALSE(loadScore());
    EXPECT_EQ(host.itemsLeft(), 0u);
    EXPECT_EQ(boxLine(21), "File danneggiato: nessun record");
}

}  // namespace
