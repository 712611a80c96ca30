// SPDX-License-Identifier: GPL-3.0-or-later
// A whole melody written through the keys of the real editor, then paged
// through, played, trimmed and checked note by note.
#include <gtest/gtest.h>

#include <vector>

#include "edit_fixture.h"
#include "play/playback.h"
#include "view/status_line.h"

namespace {

void typeKey(HeadlessHost& host, const std::string& key) {
    if (key.size() == 2 && key[0] == '\0') {
        host.extendedKey(static_cast<uint8_t>(key[1]));
    } else {
        host.text(key);
    }
}

// The melody: steps walk up and down over two octaves, values and dots vary,
// every seventh element is a rest and every fifth note has an accidental.
std::vector<Note> melodyToType() {
    std::vector<Note> notes;
    for (int i = 0; i < 36; ++i) {
        Note n;
        n.step = static_cast<int16_t>(15 + (i * 5) % 14);
        n.value = static_cast<int16_t>(3 + i % 4);
        n.dots = static_cast<int16_t>(i % 9 == 4 ? 1 : 0);
        n.accidental = static_cast<int16_t>(i % 5 == 2 ? 3 : i % 5 == 4 ? 1 : 0);
        n.rest = static_cast<int16_t>(i % 7 == 6 ? -1 : 0);
        notes.push_back(n);
    }
    return notes;
}

// Keys that turn the note last composed into the next one and store it.
void typeNote(HeadlessHost& host, const Note& from, const Note& to) {
    typeKey(host, std::string(1, kEnter));
    for (int s = from.step; s < to.step; ++s) {
        typeKey(host, kKeyUp);
    }
    for (int s = from.step; s > to.step; --s) {
        typeKey(host, kKeyDown);
    }
    for (int v = from.value; v < to.value; ++v) {
        typeKey(host, kKeyRight);
    }
    for (int v = from.value; v > to.value; --v) {
        typeKey(host, kKeyLeft);
    }
    for (int d = from.dots; d % 3 != to.dots; ++d) {
        typeKey(host, ".");
    }
    if (to.accidental != from.accidental) {
        // None: from a flat one step up, from a sharp two steps down.
        typeKey(host, to.accidental == 3 ? "b" : to.accidental == 1 ? "#" : from.accidental == 3 ? "+" : "--");
    }
    typeKey(host, to.rest != 0 ? "p" : "n");
    typeKey(host, std::string(1, kEnter));
}

TEST_F(EditTest, AMelodyTypedThroughTheKeysIsStoredAndPaged) {
    const std::vector<Note> typed = melodyToType();
    host.key(kEsc);  // the command menu opens the edit loop
    Note last{15, 4, 0, 0, 0, 0};
    for (const Note& n : typed) {
        typeNote(host, last, n);
        last = n;
    }
    ASSERT_TRUE(runEditor(host).scriptEnded);
    ASSERT_EQ(score.noteCount, 36);
    for (size_t i = 0; i < typed.size(); ++i) {
        EXPECT_EQ(score.notes[i + 1], typed[i]) << "note " << i + 1;
    }
    EXPECT_EQ(score.notes[37], Note{});
    EXPECT_EQ(editor.cursor, 37);
    EXPECT_TRUE(editor.modified);

    // Paging from the start: 1, 9, 17, 25, 33, then the empty slot 37.
    const std::vector<int> pages = {9, 17, 25, 33, 37, 37};
    host.extendedKey(kScanHome);
    EXPECT_FALSE(runEditLoop());
    EXPECT_EQ(editor.cursor, 1);
    for (int expected : pages) {
        host.extendedKey(kScanPgDn);
        EXPECT_FALSE(runEditLoop());
        EXPECT_EQ(editor.cursor, expected);
        const Note shown = expected <= 36 ? typed[static_cast<size_t>(expected - 1)] : Note{};
        EXPECT_EQ(screenText(26, 22, 6, 7, 0), noteName(shown)) << expected;
    }

    // PgUp from 37 lands on 29; Space plays 29, 30 and 31 at their own pitches.
    host.extendedKey(kScanPgUp);
    host.text("   ");
    host.clearTones();
    EXPECT_FALSE(runEditLoop());
    EXPECT_EQ(editor.cursor, 32);
    std::vector<int> heard;
    for (const ToneRecord& t : host.tones()) {
        if (t.lengthSeconds > 0.06) {
            heard.push_back(t.frequencyHz);
        }
    }
    EXPECT_EQ(heard, (std::vector<int>{noteFrequency(typed[28]), noteFrequency(typed[29]), noteFrequency(typed[30])}));

    // Trim both ends: Del on note 1, Backspace on the empty slot.
    host.extendedKey(kScanHome);
    host.extendedKey(kScanDel);
    host.extendedKey(kScanEnd);
    host.key(kBackspace);
    EXPECT_FALSE(runEditLoop());
    ASSERT_EQ(score.noteCount, 34);
    for (size_t i = 0; i < 34; ++i) {
        EXPECT_EQ(score.notes[i + 1], typed[i + 1]) << "note " << i + 1;
    }
    EXPECT_EQ(score.notes[35], Note{});
    EXPECT_EQ(editor.cursor, 35);  // the new empty slot
}

}  // namespace
