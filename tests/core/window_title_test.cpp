// SPDX-License-Identifier: GPL-3.0-or-later
// The window title follows the melody through the real editor: its name
// once it has one, "*" while it is modified, back to "Cantova" for a new one.

#include "core/window_title.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/score_model.h"
#include "host/headless/headless_host.h"
#include "support/editor_harness.h"
#include "support/scratch_directory.h"

namespace {

// A log of every title the host was told of.
class TitleLog : public HeadlessHost {
public:
    void titleChanged(const std::string& title) override { titles.push_back(title); }
    std::vector<std::string> titles;
};

TEST(WindowTitle, FollowsEnteringSavingNuovoAndLoading) {
    ScratchDirectory scratch;
    TitleLog host;
    host.key('\x1B');     // the edit loop
    host.text("\r\r");    // a note: modified
    host.key('\x1B');     //
    host.text("5\r2\r");  // "File", "Salvataggio"
    host.text("FRERE\r");
    host.text("2\r120\r");  // "Tempo" to 120: modified again
    host.key('\x1B');
    host.text("4\rN");  // "Nuovo", without saving
    host.key('\x1B');
    host.text("1\r3\r");  // a clef for the new melody: modified, no name
    host.key('\x1B');
    host.text("5\r1\rN\r");  // "Caricamento", not saving, the only score
    host.key('\x1B');
    host.text("4\r");  // "Nuovo" on an unchanged melody
    ASSERT_TRUE(runEditor(host).scriptEnded);
    installHost(nullptr);
    EXPECT_EQ(host.titles,
              (std::vector<std::string>{"Cantova", "*Cantova", "FRERE.CTV - Cantova", "*FRERE.CTV - Cantova", "Cantova",
                                        "*Cantova", "FRERE.CTV - Cantova", "Cantova"}));
}

TEST(WindowTitle, FromTheNameAndTheModifiedFlag) {
    const struct {
        const char* fileName;
        bool modified;
        const char* title;
    } cases[] = {
        {"", false, "Cantova"},
        {"", true, "*Cantova"},
        {"FRERE", false, "FRERE.CTV - Cantova"},
        {"FRERE", true, "*FRERE.CTV - Cantova"},
        {"A:\\TUNES\\SONG", false, "A:\\TUNES\\SONG.CTV - Cantova"},
        {"MYSONG~1", true, "*MYSONG~1.CTV - Cantova"},
        {"X\x8A\x01Y", false, "X??Y.CTV - Cantova"},  // never bytes the window system cannot show
    };
    for (const auto& c : cases) {
        editor.fileName = c.fileName;
        editor.modified = c.modified;
        EXPECT_EQ(windowTitle(), c.title);
    }
    editor = EditorState{};
}

}  // namespace
