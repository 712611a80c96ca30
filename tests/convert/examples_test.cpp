// SPDX-License-Identifier: GPL-3.0-or-later
// The example scores open in the real editor, stay within what the editor
// itself can enter, and come back byte for byte when the editor saves them:
// they are files the editor could have written.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/builtin_tables.h"
#include "core/score_model.h"
#include "host/headless/headless_host.h"
#include "support/editor_harness.h"
#include "support/scratch_directory.h"

namespace {

std::vector<std::filesystem::path> exampleScores() {
    std::vector<std::filesystem::path> scores;
    for (const auto& entry :
         std::filesystem::directory_iterator(std::filesystem::path(CANTOVA_SOURCE_DIR) / "examples")) {
        if (entry.path().extension() == ".CTV") {
            scores.push_back(entry.path());
        }
    }
    return scores;
}

int16_t fieldAt(const std::string& bytes, size_t offset) {
    return static_cast<int16_t>(static_cast<uint8_t>(bytes[offset]) | (static_cast<uint8_t>(bytes[offset + 1]) << 8));
}

TEST(ExampleScoresTest, ThereAreExamplesToTest) {
    EXPECT_GE(exampleScores().size(), 3u);
}

TEST(ExampleScoresTest, EachLoadsInTheEditorAndSavesBackToTheSameBytes) {
    for (const std::filesystem::path& example : exampleScores()) {
        SCOPED_TRACE(example.filename().string());
        const std::string original = readHostFile(example.string());
        ASSERT_EQ(original.size() % 32, 0u);
        ASSERT_GE(original.size(), 64u);

        ScratchDirectory scratch;
        std::filesystem::copy_file(example, scratch.path() / example.filename());
        const std::string name = example.stem().string();

        HeadlessHost host;
        host.text("5\r1\r");  // "File", "Caricamento"
        host.key('\r');       // the only entry
        host.key('\x1B');     // leave the edit loop
        host.text("5\r2\r");  // "File", "Salvataggio": the field holds the name
        for (size_t i = 0; i < name.size(); ++i) {
            host.key('\b');
        }
        host.text("COPIA\r");
        const EditorRun run = runEditor(host);
        installHost(nullptr);
        ASSERT_TRUE(run.scriptEnded);

        const int records = static_cast<int>(original.size() / 32);
        EXPECT_EQ(score.noteCount, records - 1);
        EXPECT_EQ(score.tempo, fieldAt(original, 2));
        EXPECT_EQ(score.clef, fieldAt(original, 10));
        EXPECT_EQ(menus[1].currentItem, score.clef);
        EXPECT_EQ(editor.fileName, "COPIA");
        EXPECT_FALSE(editor.modified);

        // The header as the editor makes it, and notes the note entry can give.
        EXPECT_GE(score.tempo, 30);
        EXPECT_LE(score.tempo, 250);
        EXPECT_GE(score.clef, 1);
        EXPECT_LE(score.clef, 8);
        EXPECT_EQ(score.notes[0], (Note{0, score.tempo, 0, 0, 0, score.clef}));
        for (int i = 1; i <= score.noteCount; ++i) {
            SCOPED_TRACE("note " + std::to_string(i));
            const Note& note = score.notes[i];
            EXPECT_GE(note.step, 1);
            EXPECT_LE(note.step, 36);
            EXPECT_GE(note.value, 1);
            EXPECT_LE(note.value, 8);
            EXPECT_GE(note.dots, 0);
            EXPECT_LE(note.dots, 2);
            EXPECT_GE(note.accidental, 0);
            EXPECT_LE(note.accidental, 4);
            EXPECT_TRUE(note.rest == 0 || note.rest == -1);
            EXPECT_EQ(note.reserved, 0);
        }
        for (int i = 0; i <= score.noteCount; ++i) {
            EXPECT_EQ(score.texts[i], "") << "element " << i;
        }

        EXPECT_EQ(readHostFile("COPIA.CTV"), original);
    }
}

}  // namespace
