// SPDX-License-Identifier: GPL-3.0-or-later
// The real editor, driven by keys: "File", "Salvataggio", a name; then a
// change, "Nuovo" and "File", "Caricamento" bring the saved score back.

#include <gtest/gtest.h>

#include "core/builtin_tables.h"
#include "core/score_model.h"
#include "host/headless/headless_host.h"
#include "support/scratch_directory.h"
#include "support/editor_harness.h"

namespace {

Note noteAt(const std::string& bytes, size_t offset) {
    auto field = [&](size_t i) {
        return static_cast<int16_t>(static_cast<uint8_t>(bytes[offset + 2 * i]) |
                                    (static_cast<uint8_t>(bytes[offset + 2 * i + 1]) << 8));
    };
    return Note{field(0), field(1), field(2), field(3), field(4), field(5)};
}

TEST(EditorFilesTest, SaveThenNewThenLoadGivesTheSavedScoreBack) {
    ScratchDirectory scratch;
    HeadlessHost host;
    host.text("1\r5\r");  // "Chiave", clef 5: modified
    host.key('\x1B');     // leave the edit loop
    host.text("5\r2\r");  // "File", "Salvataggio"
    host.text("CANTO\r");
    host.key('\x1B');
    host.text("1\r3\r");  // clef 3 after the save: modified again
    host.key('\x1B');
    host.text("4\rN");  // "Nuovo", do not save
    host.key('\x1B');
    host.text("5\r1\r");  // "File", "Caricamento"
    host.key('\r');       // the only entry
    const EditorRun run = runEditor(host);
    installHost(nullptr);
    ASSERT_TRUE(run.scriptEnded);

    const std::string bytes = readHostFile("CANTO.CTV");
    ASSERT_EQ(bytes.size(), 32u);
    EXPECT_EQ(bytes.substr(0, 32), std::string("\0\0\x5A\0\0\0\0\0\0\0\x05\0", 12) + std::string(20, ' '));
    EXPECT_EQ(score.clef, 5);
    EXPECT_EQ(score.tempo, 90);
    EXPECT_EQ(score.noteCount, 0);
    EXPECT_EQ(score.notes[0], noteAt(bytes, 0));
    EXPECT_EQ(score.notes[1], Note{});
    EXPECT_EQ(editor.fileName, "CANTO");
    EXPECT_FALSE(editor.modified);
    EXPECT_EQ(editor.cursor, 1);
    EXPECT_EQ(menus[1].currentItem, 5);
}

}  // namespace
