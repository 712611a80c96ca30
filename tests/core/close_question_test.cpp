// SPDX-License-Identifier: GPL-3.0-or-later
// Requests to end from outside, on the real editor driven by scripted keys:
// closing the window asks about a modified melody in the picture (the
// headless host has no desktop box) and puts the picture back exactly; a
// termination signal leaves a modified melody in an emergency copy.

#include "core/close_question.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/score_model.h"
#include "files/score_file.h"
#include "host/headless/headless_host.h"
#include "platform/mouse_driver.h"
#include "platform/platform_failure.h"
#include "platform/raster_surface.h"
#include "support/editor_harness.h"
#include "support/score_bytes.h"
#include "support/scratch_directory.h"
#include "ui/input.h"

namespace {

constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kScanUp = 0x48;
constexpr uint8_t kScanDown = 0x50;
constexpr uint8_t kScanEnd = 0x4F;

struct Outcome {
    EditorRun run;
    std::vector<uint8_t> frame;
    bool modified = false;
    int16_t noteCount = 0;
};

// A record of the file format: six fields and a text of 20 characters.
std::string record(std::initializer_list<int> fields, const std::string& text) {
    std::string field = text;
    field.resize(20, ' ');
    return noteBytes(fields) + field;
}

class CloseQuestionTest : public ::testing::Test {
protected:
    // The editor from start-up: into the edit loop, where one note is
    // entered and stored (the melody is modified), then the rest of the
    // script.
    Outcome run(const std::function<void(HeadlessHost&)>& rest, bool modify = true) {
        HeadlessHost host;
        host.key(kEsc);
        if (modify) {
            host.text("\r\r");
        }
        rest(host);
        Outcome outcome;
        outcome.run = runEditor(host);
        outcome.frame = copyFrame();
        outcome.modified = editor.modified;
        outcome.noteCount = score.noteCount;
        installHost(nullptr);
        return outcome;
    }

    // A melody saved as TUNES\SONG and changed again, whose directory then
    // goes away; the editor waits in its edit loop, as the run left it.
    Outcome savedWhereTheDirectoryThenGoes() {
        std::filesystem::create_directory("tunes");
        const Outcome saved = run([](HeadlessHost& host) {
            host.key(kEsc);
            host.text("5\r2\rTUNES\\SONG\r");
            host.text("\r\r");
        });
        EXPECT_TRUE(saved.run.scriptEnded);
        EXPECT_TRUE(editor.modified);
        std::filesystem::remove_all("tunes");
        return saved;
    }

    static std::string questionLine(int row, int foreground, int background) {
        return screenText(row, 21, 40, foreground, background);
    }

    ScratchDirectory scratch;
};

std::string padded(const std::string& text) {
    std::string line = text;
    line.resize(40, ' ');
    return line;
}

TEST_F(CloseQuestionTest, AnUnmodifiedMelodyEndsAtOnce) {
    const Outcome outcome = run([](HeadlessHost& host) { host.closeWindow(); }, false);
    EXPECT_TRUE(outcome.run.exited);
    EXPECT_EQ(outcome.run.exitStatus, 0);
    EXPECT_EQ(hostListing(), "");
}

TEST_F(CloseQuestionTest, TheQuestionIsDrawnInTheEditorsBoxStyleWithCancelHighlighted) {
    const Outcome outcome = run([](HeadlessHost& host) { host.closeWindow(); });
    ASSERT_TRUE(outcome.run.scriptEnded);     // the question waits for an answer
    EXPECT_TRUE(cellColours(19, 20, 15, 1));  // the frame, white on blue
    EXPECT_TRUE(cellColours(24, 61, 15, 1));
    EXPECT_EQ(screenText(20, 22, 37, 7, 1), "Modificato: salvare prima di uscire ?");
    EXPECT_EQ(questionLine(21, 7, 1), padded(" S - Salva ed esci"));
    EXPECT_EQ(questionLine(22, 7, 1), padded(" N - Esci senza salvare"));
    EXPECT_EQ(questionLine(23, 0, 7), padded(" A - Annulla"));
    EXPECT_TRUE(outcome.modified);
}

TEST_F(CloseQuestionTest, EachAnswerByKeyOrMouse) {
    struct Case {
        const char* name;
        std::function<void(HeadlessHost&)> answer;
        bool ends;
    };
    const std::vector<Case> cases = {
        {"Esc", [](HeadlessHost& h) { h.key(kEsc); }, false},
        {"a", [](HeadlessHost& h) { h.key('a'); }, false},
        {"Enter on the default", [](HeadlessHost& h) { h.key('\r'); }, false},
        {"the right button", [](HeadlessHost& h) { h.mouseButtons(kMouseButtonRight); }, false},
        {"the left button on the default", [](HeadlessHost& h) { h.mouseButtons(kMouseButtonLeft); }, false},
        {"an unknown key, then Esc",
         [](HeadlessHost& h) {
             h.key('x');
             h.key(kEsc);
         },
         false},
        {"n", [](HeadlessHost& h) { h.key('n'); }, true},
        {"N", [](HeadlessHost& h) { h.key('N'); }, true},
        {"Up and Enter",
         [](HeadlessHost& h) {
             h.extendedKey(kScanUp);
             h.key('\r');
         },
         true},
        {"the mouse up, then the left button",
         [](HeadlessHost& h) {
             h.mouseMove(0, -8);
             h.mouseButtons(kMouseButtonLeft);
         },
         true},
        {"Down three times wraps round to Annulla",
         [](HeadlessHost& h) {
             for (int i = 0; i < 3; ++i) {
                 h.extendedKey(kScanDown);
             }
             h.key('\r');
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome outcome = run([&](HeadlessHost& host) {
            host.closeWindow();
            c.answer(host);
        });
        EXPECT_EQ(outcome.run.exited, c.ends);
        if (c.ends) {
            EXPECT_EQ(outcome.run.exitStatus, 0);
        } else {
            EXPECT_TRUE(outcome.run.scriptEnded);
            EXPECT_TRUE(outcome.modified);
            EXPECT_EQ(outcome.noteCount, 1);
        }
        EXPECT_EQ(hostListing(), "");  // quitting without saving writes nothing
    }
}

TEST_F(CloseQuestionTest, CancellingLeavesThePictureExactlyAsItWas) {
    const Outcome before = run([](HeadlessHost&) {});
    ASSERT_TRUE(before.run.scriptEnded);
    for (const uint8_t answer : {kEsc, uint8_t{'A'}, uint8_t{'\r'}}) {
        SCOPED_TRACE(answer);
        const Outcome after = run([&](HeadlessHost& host) {
            host.closeWindow();
            host.key(answer);
        });
        ASSERT_TRUE(after.run.scriptEnded);
        EXPECT_TRUE(after.frame == before.frame);
    }
    // The editor goes on where it was: the next key is the edit loop's.
    const Outcome more = run([](HeadlessHost& host) {
        host.closeWindow();
        host.key(kEsc);
        host.text("\r\r");
    });
    EXPECT_EQ(more.noteCount, 2);
}

TEST_F(CloseQuestionTest, AButtonHeldOverSeveralPollsAnswersOnce) {
    const Outcome before = run([](HeadlessHost&) {});
    const Outcome after = run([](HeadlessHost& host) {
        host.closeWindow();
        host.mouseButtons(kMouseButtonLeft, 6);  // a slow click: Enter, Enter, ...
    });
    ASSERT_TRUE(after.run.scriptEnded);
    // Enter on the default, Annulla; the rest of the click did not start
    // note entry in the edit loop.
    EXPECT_TRUE(after.frame == before.frame);
}

TEST_F(CloseQuestionTest, SaveAndQuitWithoutANameAsksForOneAsSalvataggioDoes) {
    const Outcome saved = run([](HeadlessHost& host) {
        host.closeWindow();
        host.key('s');
        host.text("SONG\r");
    });
    EXPECT_TRUE(saved.run.exited);
    EXPECT_EQ(saved.run.exitStatus, 0);
    EXPECT_FALSE(saved.modified);
    const std::string viaQuestion = readHostFile("SONG.CTV");

    std::filesystem::remove("SONG.CTV");
    const Outcome menu = run([](HeadlessHost& host) {
        host.key(kEsc);
        host.text("5\r2\rSONG\r");  // "File", "Salvataggio"
    });
    ASSERT_TRUE(menu.run.scriptEnded);
    EXPECT_EQ(viaQuestion, readHostFile("SONG.CTV"));
    EXPECT_EQ(viaQuestion.size(), 64u);

    // Esc in the name dialog: nothing written, the editor stays as it was.
    std::filesystem::remove("SONG.CTV");
    const Outcome before = run([](HeadlessHost&) {});
    const Outcome cancelled = run([](HeadlessHost& host) {
        host.closeWindow();
        host.key('S');
        host.key(kEsc);
    });
    ASSERT_TRUE(cancelled.run.scriptEnded);
    EXPECT_TRUE(cancelled.modified);
    EXPECT_TRUE(cancelled.frame == before.frame);
    EXPECT_EQ(hostListing(), "");
}

TEST_F(CloseQuestionTest, SaveAndQuitWithANameWritesThereWithoutAsking) {
    const auto savedThenChanged = [](HeadlessHost& host) {
        host.key(kEsc);
        host.text("5\r2\rSONG\r");  // saved as SONG
        host.text("\r\r");          // and one more note: modified again
    };
    const Outcome outcome = run([&](HeadlessHost& host) {
        savedThenChanged(host);
        host.closeWindow();
        host.key('S');
    });
    EXPECT_TRUE(outcome.run.exited);
    EXPECT_EQ(outcome.run.exitStatus, 0);
    const std::string viaQuestion = readHostFile("SONG.CTV");
    EXPECT_EQ(viaQuestion.size(), 96u);

    // The same bytes as "Salvataggio" writes for the same melody.
    std::filesystem::remove("SONG.CTV");
    const Outcome menu = run([&](HeadlessHost& host) {
        savedThenChanged(host);
        host.key(kEsc);
        host.text("5\r2\r\r");
    });
    ASSERT_TRUE(menu.run.scriptEnded);
    EXPECT_EQ(viaQuestion, readHostFile("SONG.CTV"));
}

TEST_F(CloseQuestionTest, AFailedSaveShowsWhyAndTheEditorStaysWithThePictureAsItWas) {
    const Outcome saved = savedWhereTheDirectoryThenGoes();
    ASSERT_TRUE(saved.run.scriptEnded && editor.modified);
    HeadlessHost host;
    installHost(&host);
    host.closeWindow();
    host.key('s');
    host.key(kEsc);  // closes the failure box
    host.key('x');
    const std::string key = waitKey();
    installHost(nullptr);
    EXPECT_EQ(key, "x");  // the editor goes on
    EXPECT_TRUE(copyFrame() == saved.frame);
    EXPECT_TRUE(editor.modified);
    EXPECT_EQ(hostListing(), "");
}

TEST_F(CloseQuestionTest, AFailedSaveSaysWhy) {
    ASSERT_TRUE(savedWhereTheDirectoryThenGoes().run.scriptEnded);
    HeadlessHost host;
    installHost(&host);
    host.closeWindow();
    host.key('s');
    EXPECT_THROW(waitKey(), ScriptEnded);  // the failure box waits for a key
    installHost(nullptr);
    EXPECT_EQ(screenText(21, 22, 35, 7, 1), "Errore: impossibile salvare il file");
    EXPECT_EQ(screenText(22, 22, 20, 7, 1), "percorso non trovato");
}

TEST_F(CloseQuestionTest, ASecondCloseWhileAskingAsksNothingMore) {
    const Outcome before = run([](HeadlessHost&) {});
    const Outcome outcome = run([](HeadlessHost& host) {
        host.closeWindow();
        host.closeWindow();
        host.key(kEsc);
    });
    ASSERT_TRUE(outcome.run.scriptEnded);
    EXPECT_TRUE(outcome.frame == before.frame);
}

TEST_F(CloseQuestionTest, TheQuestionComesDuringAToneThatSoundsOn) {
    // Tempo 1 from a file: a quarter note sounds for a minute.
    writeHostFile("SLOW.CTV", record({0, 1, 0, 0, 0, 1}, "") + record({20, 4, 0, 0, 0, 0}, ""));
    HeadlessHost host;
    host.text("5\r1\r\r");  // "File", "Caricamento", the only entry
    host.key(kEsc);
    host.text("1\r2\r");  // clef 2: modified
    host.key(kEsc);
    host.text("3\r");  // "Suona"
    host.at(5.0).closeWindow();
    const EditorRun outcome = runEditor(host);
    installHost(nullptr);
    ASSERT_TRUE(outcome.scriptEnded);
    EXPECT_EQ(screenText(20, 22, 37, 7, 1), "Modificato: salvare prima di uscire ?");
    ASSERT_FALSE(host.tones().empty());
    const ToneRecord& tone = host.tones().front();
    EXPECT_EQ(tone.frequencyHz, 440);
    EXPECT_FALSE(tone.cut);
    EXPECT_NEAR(tone.lengthSeconds, 60.0 - 1.0 / 18.2, 1e-3);
    EXPECT_LT(host.nowSeconds(), 6.0);  // asked long before the note ends
}

// The score the emergency copy holds, read back.
Score readBack(const std::string& path) {
    Score back;
    const int last = readScoreFile(path, back);
    back.noteCount = static_cast<int16_t>(last);
    return back;
}

class EmergencyCopyTest : public CloseQuestionTest {
protected:
    // A melody with texts in every record, loaded from a file and changed.
    void loadedAndChanged(HeadlessHost& host) {
        host.text("5\r1\r\r");  // "File", "Caricamento", the only entry
        host.extendedKey(kScanEnd);
        host.text("\r\r");  // a note after the last: modified
    }
    void writeSource(const std::string& name) {
        writeHostFile(name, record({0, 120, 0, 0, 0, 4}, "TESTA") + record({15, 4, 1, 1, 0, 0}, "PRIMA") +
                                record({17, 3, 0, 3, -1, 7}, "SECONDA") + record({22, 5, 2, 4, 0, 0}, "TERZA"));
    }
    void expectCopyOfTheMelody(const std::string& path) {
        ASSERT_TRUE(std::filesystem::exists(path)) << hostListing();
        const Score back = readBack(path);
        EXPECT_EQ(back.noteCount, score.noteCount);
        for (int i = 0; i <= score.noteCount; ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(back.notes[i], score.notes[i]);
            EXPECT_EQ(back.texts[i], score.texts[i]);
        }
    }
};

TEST_F(EmergencyCopyTest, ASignalLeavesAModifiedMelodyBesideItsFileAndEndsWithItsStatus) {
    for (const int signal : {SIGTERM, SIGHUP, SIGINT}) {
        SCOPED_TRACE(signal);
        const std::string directory = "tunes" + std::to_string(signal);
        std::filesystem::create_directory(directory);
        std::filesystem::current_path(directory);
        writeSource("song.ctv");
        HeadlessHost host;
        loadedAndChanged(host);
        host.terminationSignal(signal);
        const EditorRun outcome = runEditor(host);
        installHost(nullptr);
        EXPECT_TRUE(outcome.exited);
        EXPECT_EQ(outcome.exitStatus, 128 + signal);
        EXPECT_EQ(score.noteCount, 4);
        EXPECT_EQ(score.texts[1], "PRIMA");
        // The copy is named for the file, beside it; the file is untouched.
        EXPECT_EQ(hostListing(), "song-emergenza-1.CTV song.ctv");
        expectCopyOfTheMelody("song-emergenza-1.CTV");
        EXPECT_EQ(readHostFile("song.ctv").size(), 4u * 32u);
        std::filesystem::current_path("..");
    }
}

TEST_F(EmergencyCopyTest, AMelodyWithoutAFileGoesToTheCurrentDirectoryAndReplacesNothing) {
    writeHostFile("MELODIA-emergenza-1.CTV", "not a score");
    const Outcome outcome = run([](HeadlessHost& host) { host.terminationSignal(SIGTERM); });
    EXPECT_TRUE(outcome.run.exited);
    EXPECT_EQ(outcome.run.exitStatus, 128 + SIGTERM);
    EXPECT_EQ(readHostFile("MELODIA-emergenza-1.CTV"), "not a score");
    expectCopyOfTheMelody("MELODIA-emergenza-2.CTV");
}

TEST_F(EmergencyCopyTest, AnUnmodifiedMelodyEndsQuietlyOnASignal) {
    writeSource("SONG.CTV");
    HeadlessHost host;
    host.text("5\r1\r\r");  // loaded, not changed
    host.terminationSignal(SIGHUP);
    const EditorRun outcome = runEditor(host);
    installHost(nullptr);
    EXPECT_TRUE(outcome.exited);
    EXPECT_EQ(outcome.exitStatus, 0);
    EXPECT_EQ(hostListing(), "SONG.CTV");
}

TEST_F(EmergencyCopyTest, ASignalWhileTheQuestionIsUpStillSavesTheMelody) {
    const Outcome outcome = run([](HeadlessHost& host) {
        host.closeWindow();
        host.terminationSignal(SIGTERM);
    });
    EXPECT_TRUE(outcome.run.exited);
    EXPECT_EQ(outcome.run.exitStatus, 128 + SIGTERM);
    expectCopyOfTheMelody("MELODIA-emergenza-1.CTV");
}

TEST_F(EmergencyCopyTest, WhenItsOwnDirectoryIsGoneTheCopyGoesToTheCurrentOne) {
    ASSERT_TRUE(savedWhereTheDirectoryThenGoes().run.scriptEnded && editor.modified);

    HeadlessHost host;
    installHost(&host);
    host.terminationSignal(SIGTERM);
    try {
        waitKey();
        ADD_FAILURE() << "the signal did not end the editor";
    } catch (const ProgramExit& exit) {
        EXPECT_EQ(exit.status(), 128 + SIGTERM);
    }
    installHost(nullptr);
    EXPECT_EQ(hostListing(), "SONG-emergenza-1.CTV");
    expectCopyOfTheMelody("SONG-emergenza-1.CTV");
}

}  // namespace
