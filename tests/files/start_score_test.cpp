// SPDX-License-Identifier: GPL-3.0-or-later
// "cantova FILE" on the headless host: the file is opened exactly as
// "Caricamento" opens it in the file's directory (the same melody, state and
// screen), a name with no file behind it names the empty melody and the save
// makes that file, and a file the load refuses shows the load's box.

#include "files/start_score.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <vector>

#include "core/builtin_tables.h"
#include "core/score_model.h"
#include "host/headless/headless_host.h"
#include "platform/raster_surface.h"
#include "platform/window_title.h"
#include "support/as_nobody.h"
#include "support/editor_harness.h"
#include "support/score_bytes.h"
#include "support/scratch_directory.h"

namespace {

std::string record(std::initializer_list<int> fields, const std::string& text = "") {
    std::string field = text;
    field.resize(20, ' ');
    return noteBytes(fields) + field;
}

// Clef 3, tempo 100, four notes and a rest, with texts.
const std::string kScore = record({0, 100, 0, 0, 0, 3}) + record({15, 4, 0, 0, 0, 0}, "uno") +
                           record({16, 4, 0, 0, 0, 0}) + record({17, 5, 1, 1, 0, 0}, "tre") +
                           record({15, 4, 0, 0, -1, 0}) + record({20, 3, 0, 3, 0, 0});

// Everything a load sets or shows.
struct Loaded {
    std::array<Note, kMaxNotes + 1> notes;
    std::array<std::string, kMaxNotes + 1> texts;
    int16_t noteCount, clef, tempo, cursor, clefMenuItem;
    bool modified;
    std::string fileName;
    std::string title;
    std::vector<uint8_t> frame;
    static Loaded take() {
        return {score.notes,
                score.texts,
                score.noteCount,
                score.clef,
                score.tempo,
                editor.cursor,
                menus[1].currentItem,
                editor.modified,
                editor.fileName,
                shownWindowTitle(),
                std::vector<uint8_t>(frameData(), frameData() + kScreenWidth * kScreenHeight)};
    }
    bool operator==(const Loaded&) const = default;
};

void makeScore(const std::string& path) {
    std::filesystem::create_directories(
        std::filesystem::path(path).parent_path().empty() ? "." : std::filesystem::path(path).parent_path());
    writeHostFile(path, kScore);
}

TEST(StartScore, OpensTheFileAsCaricamentoWouldInItsDirectory) {
    const struct {
        const char* file;       // made in a fresh directory
        std::string argument;   // "@" stands for that directory's absolute path
        const char* directory;  // where the editor is afterwards
        const char* fileName;
        const char* title;  // the file's own name, never its alias
    } cases[] = {
        {"FRERE.CTV", "FRERE.CTV", ".", "FRERE", "FRERE.CTV"},
        {"FRERE.CTV", "frere", ".", "FRERE", "FRERE.CTV"},
        {"frere.ctv", "./frere.ctv", ".", "FRERE", "frere.ctv"},
        {"sub/FRERE.CTV", "sub/FRERE", "sub", "FRERE", "FRERE.CTV"},
        {"sub/FRERE.CTV", "SUB\\FRERE", "sub", "FRERE", "FRERE.CTV"},
        {"sub/frere.ctv", "@/sub/frere", "sub", "FRERE", "frere.ctv"},
        {"Tunes/My Song.ctv", "Tunes/My Song", "Tunes", "MYSONG~1", "My Song.ctv"},
        {"My Song.ctv", "My Song.ctv", ".", "MYSONG~1", "My Song.ctv"},
        {"sub/my-song.ctv", "sub/my-song.ctv", "sub", "MY-SONG", "my-song.ctv"},
        {"canci\xc3\xb3n de cuna.ctv", "canci\xc3\xb3n de cuna.ctv", ".", "CANCI_~1", "canci\xc3\xb3n de cuna.ctv"},
        {"canci\xc3\xb3n de cuna.ctv", "CANCI_~1", ".", "CANCI_~1", "canci\xc3\xb3n de cuna.ctv"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        ScratchDirectory scratch;
        makeScore(c.file);
        std::string argument = c.argument;
        if (argument.starts_with("@")) {
            argument = scratch.path().string() + argument.substr(1);
        }
        const auto directory = std::filesystem::canonical(scratch.path() / c.directory);

        HeadlessHost started;
        ASSERT_TRUE(runEditor(started, startScoreFor(argument)).scriptEnded);
        const Loaded atStart = Loaded::take();
        EXPECT_EQ(std::filesystem::current_path(), directory);
        EXPECT_EQ(atStart.fileName, c.fileName);
        EXPECT_EQ(atStart.noteCount, 5);
        EXPECT_EQ(atStart.clef, 3);
        EXPECT_EQ(atStart.tempo, 100);
        EXPECT_EQ(atStart.texts[3], "tre");
        EXPECT_EQ(atStart.title, std::string(c.title) + " - Cantova");

        // The same file picked in the chooser of an editor started there,
        // which names it by its DOS name.
        std::filesystem::current_path(directory);
        HeadlessHost picked;
        picked.text("5\r1\r\r");  // "File", "Caricamento", the only score
        ASSERT_TRUE(runEditor(picked).scriptEnded);
        Loaded chosen = Loaded::take();
        EXPECT_EQ(chosen.title, std::string(c.fileName) + ".CTV - Cantova");
        chosen.title = atStart.title;
        EXPECT_TRUE(chosen == atStart) << "the start differs from a load in the chooser";
        installHost(nullptr);
    }
}

// A log of every title the host was told of.
class TitleLog : public HeadlessHost {
public:
    void titleChanged(const std::string& title) override { titles.push_back(title); }
    std::vector<std::string> titles;
};

// A name there as given is that file; the DOS rules (capitals, each part
// cut to 8.3) serve only a name that is not there as given.
TEST(StartScore, ANameThereAsGivenIsThatFileBesideItsDosTwin) {
    const std::string twin = record({0, 60, 0, 0, 0, 1}) + record({20, 4, 0, 0, 0, 0});
    const struct {
        const char* file;  // the five-note score
        const char* twin;  // the one-note score the DOS rules lead to
        const char* argument;
        int16_t noteCount;
        const char* title;
    } cases[] = {
        {"symphony2024.ctv", "SYMPHONY.CTV", "symphony2024.ctv", 5, "symphony2024.ctv - Cantova"},
        {"song.v2.ctv", "song.ctv", "song.v2.ctv", 5, "song.v2.ctv - Cantova"},
        {"my-song.ctv", "MY.CTV", "my-song.ctv", 5, "my-song.ctv - Cantova"},
        // Not there as given: the DOS rules find the twin.
        {"symphony2024.ctv", "SYMPHONY.CTV", "symphony2024", 1, "SYMPHONY.CTV - Cantova"},
        {"song.v2.ctv", "song.ctv", "song.v2", 1, "song.ctv - Cantova"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        ScratchDirectory scratch;
        makeScore(c.file);
        writeHostFile(c.twin, twin);
        HeadlessHost host;
        ASSERT_TRUE(runEditor(host, startScoreFor(c.argument)).scriptEnded);
        installHost(nullptr);
        EXPECT_EQ(score.noteCount, c.noteCount);
        EXPECT_EQ(shownWindowTitle(), c.title);
        EXPECT_EQ(readHostFile(c.twin), twin);
    }
}

// The title shows the host name's UTF-8 as it is, and "?" for what is no
// UTF-8 or a control character; a save under another name or Nuovo ends it.
TEST(StartScore, TheTitleShowsTheHostNameInUtf8UntilTheMelodyIsAnother) {
    const struct {
        const char* file;
        const char* title;
    } cases[] = {
        {"\xe6\x97\xa5\xe6\x9c\xac.ctv", "\xe6\x97\xa5\xe6\x9c\xac.ctv - Cantova"},
        {"Latin\xe9.ctv", "Latin?.ctv - Cantova"},
        {"tab\there.ctv", "tab?here.ctv - Cantova"},
        {"cut\xe6\x97.ctv", "cut??.ctv - Cantova"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        ScratchDirectory scratch;
        makeScore(c.file);
        TitleLog host;
        host.key('\x1B');     // leave the edit loop
        host.text("5\r2\r");  // "File", "Salvataggio" under another name
        host.text(std::string(12, '\b') + "ALTRO\r");
        host.key('\x1B');
        host.text("4\r");  // "Nuovo" on an unchanged melody
        ASSERT_TRUE(runEditor(host, startScoreFor(std::string("./") + c.file)).scriptEnded);
        installHost(nullptr);
        EXPECT_EQ(host.titles, (std::vector<std::string>{c.title, "ALTRO.CTV - Cantova", "Cantova"}));
    }
}

TEST(StartScore, TheEditLoopComesFirstAndEscBringsTheCommandMenu) {
    ScratchDirectory scratch;
    makeScore("FRERE.CTV");
    HeadlessHost host;
    host.extendedKey(0x4D);  // Right: the cursor moves in the edit loop
    host.key('\x1B');
    ASSERT_TRUE(runEditor(host, startScoreFor("FRERE.CTV")).scriptEnded);
    installHost(nullptr);
    EXPECT_EQ(editor.cursor, 2);
    EXPECT_EQ(screenText(27, 2, 26, 0, 7), "Menu principale - Esc=Edit");
}

TEST(StartScore, ANameWithoutAFileNamesTheEmptyMelodyAndTheSaveMakesThatFile) {
    const struct {
        const char* argument;
        const char* directory;  // where the editor is afterwards
        const char* fileName;
        const char* saved;  // the only file made, from the first directory
        const char* title;  // the name of the file to be made
    } cases[] = {
        {"NEWTUNE", ".", "NEWTUNE", "NEWTUNE.CTV", "NEWTUNE.CTV"},
        {"newtune.ctv", ".", "NEWTUNE", "newtune.ctv", "newtune.ctv"},
        {"ABCDEFGHIJ", ".", "ABCDEFGH", "ABCDEFGHIJ.CTV", "ABCDEFGHIJ.CTV"},
        // A drive or a "\" is the DOS form: capitals, each part cut to 8.3.
        {"SUB\\LATER", "sub", "LATER", "sub/LATER.CTV", "LATER.CTV"},
        {"sub\\abcdefghij", "sub", "ABCDEFGH", "sub/ABCDEFGH.CTV", "ABCDEFGH.CTV"},
        {"./newtune", ".", "NEWTUNE", "newtune.ctv", "newtune.ctv"},
        {"./new song.ctv", ".", "NEWSONG", "new song.ctv", "new song.ctv"},
        {"New Song", ".", "NEWSONG", "New Song.ctv", "New Song.ctv"},
        {"sub/later", "sub", "LATER", "sub/later.ctv", "later.ctv"},
        {"sub/Canci\xc3\xb3n.CTV", "sub", "CANCIN", "sub/Canci\xc3\xb3n.CTV", "Canci\xc3\xb3n.CTV"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        ScratchDirectory scratch;
        std::filesystem::create_directories("sub");
        const auto directory = std::filesystem::canonical(scratch.path() / c.directory);
        TitleLog host;
        host.text("\r\r");    // a note at the cursor: modified
        host.key('\x1B');     // leave the edit loop
        host.text("5\r2\r");  // "File", "Salvataggio"
        host.key('\r');       // the name offered
        ASSERT_TRUE(runEditor(host, startScoreFor(c.argument)).scriptEnded);
        installHost(nullptr);

        EXPECT_EQ(std::filesystem::current_path(), directory);
        EXPECT_EQ(editor.fileName, c.fileName);
        EXPECT_FALSE(editor.modified);
        const std::string named = std::string(c.title) + " - Cantova";
        EXPECT_EQ(host.titles, (std::vector<std::string>{named, "*" + named, named}));

        std::filesystem::current_path(scratch.path());
        const std::string bytes = readHostFile(c.saved);
        EXPECT_EQ(bytes.size(), 64u) << c.saved << " holds the header and the note";
        std::vector<std::string> made;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(".")) {
            if (entry.is_regular_file()) {
                made.push_back(entry.path().lexically_relative(".").string());
            }
        }
        EXPECT_EQ(made, std::vector<std::string>{c.saved});
    }
}

// The first row of the box and its reason, as the screen shows them.
std::string boxText() {
    return screenText(21, 22, 52, 7, 1) + "|" + screenText(22, 22, 52, 7, 1);
}

std::string padded(const std::string& text) {
    std::string line = text;
    line.resize(52, ' ');
    return line;
}

TEST(StartScore, AFileTheLoadRefusesShowsItsBoxAndTheMelodyStaysEmpty) {
    const struct {
        const char* argument;
        const char* headline;
        const char* reason;
    } cases[] = {
        {"SHORT", "File danneggiato: nessun record", "SHORT.CTV"},
        {"sub", "Errore: impossibile leggere il file", "non \x8A un file (\x8A una cartella)"},
        {"sub/", "Errore: impossibile leggere il file", "non \x8A un file (\x8A una cartella)"},
        {"nowhere/x.ctv", "Errore: impossibile leggere il file", "percorso non trovato"},
        {"NOWHERE\\X", "Errore: impossibile leggere il file", "percorso non trovato"},
        {"A:\\X", "Errore: impossibile leggere il file", "disco non pronto"},
        // A FIFO named as given is refused at once: the window never waits.
        {"pipe.ctv", "Errore: impossibile leggere il file", "non \x8A un file (\x8A una FIFO)"},
        {"PIPE", "Errore: impossibile leggere il file", "non \x8A un file (\x8A una FIFO)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.argument);
        ScratchDirectory scratch;
        std::filesystem::create_directories("sub");
        writeHostFile("SHORT.CTV", std::string(10, '\0'));
        ::mkfifo("pipe.ctv", 0600);
        HeadlessHost host;
        ASSERT_TRUE(runEditor(host, startScoreFor(c.argument)).scriptEnded);
        installHost(nullptr);
        EXPECT_EQ(boxText(), padded(c.headline) + "|" + padded(c.reason));
        EXPECT_EQ(score.noteCount, 0);
        EXPECT_EQ(editor.fileName, "");
        EXPECT_FALSE(editor.modified);
        EXPECT_EQ(shownWindowTitle(), "Cantova");
        EXPECT_EQ(std::filesystem::current_path(), scratch.path());
    }
}

TEST(StartScore, AFileTheUserMayNotReadShowsTheBox) {
    if (!canBecomeNobody()) {
        GTEST_SKIP() << "needs root to become the user nobody";
    }
    ScratchDirectory scratch;
    ::chmod(scratch.path().c_str(), 0755);
    makeScore("SECRET.CTV");
    ::chmod("SECRET.CTV", 0600);
    const std::string shown = asNobody([] {
        HeadlessHost host;
        runEditor(host, startScoreFor("./SECRET.CTV"));
        installHost(nullptr);
        return boxText() + "|" + editor.fileName + "|" + std::to_string(score.noteCount);
    });
    EXPECT_EQ(shown, padded("Errore: impossibile leggere il file") + "|" + padded("accesso negato") + "||0");
}

}  // namespace
