// Score file bytes through the editor's load: the chooser picks the file,
// the load checks and reads it, the main loop takes over clef and tempo, and
// the first page and the status line are drawn from what was loaded.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/builtin_tables.h"
#include "core/score_model.h"
#include "core/startup.h"
#include "edit/edit_loop.h"
#include "files/load_save.h"
#include "fuzz_scratch.h"
#include "platform/dos_services.h"
#include "platform/headless_host.h"
#include "platform/host.h"
#include "platform/keyboard_buffer.h"
#include "platform/mouse_driver.h"
#include "platform/power_on.h"
#include "platform/real_mode_memory.h"
#include "platform/speaker.h"
#include "view/note_glyph.h"
#include "view/staff.h"
#include "view/status_line.h"

namespace {

constexpr int kStartClef = 1;
constexpr int16_t kStartTempo = 90;

int16_t fieldAt(const uint8_t* data, size_t size, size_t offset) {
    const unsigned low = offset < size ? data[offset] : 0;
    const unsigned high = offset + 1 < size ? data[offset + 1] : 0;
    return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

// Element i as the file's bytes give it, independently of the reader.
Note noteInBytes(const uint8_t* data, size_t size, int i) {
    const size_t start = static_cast<size_t>(i) * 32;
    return Note{fieldAt(data, size, start),     fieldAt(data, size, start + 2), fieldAt(data, size, start + 4),
                fieldAt(data, size, start + 6), fieldAt(data, size, start + 8), fieldAt(data, size, start + 10)};
}

void startFromEmptyScore() {
    score.clef = kStartClef;
    score.tempo = kStartTempo;
    newScore();
    editor.cursor = 1;
    menus[1].currentItem = kStartClef;
    clearKeyboardBuffer();
    resetDosSearch();
}

void checkScoreInvariants() {
    fuzzCheck(score.noteCount >= 0 && score.noteCount <= kMaxNotes, "noteCount outside 0..4000");
    if (score.noteCount < kMaxNotes) {
        fuzzCheck(score.notes[score.noteCount + 1] == Note{}, "no end marker after the last note");
        fuzzCheck(score.texts[score.noteCount + 1].empty(), "the end marker keeps a text");
    }
    fuzzCheck(score.notes[0].reserved == score.clef, "the header's clef differs from the working clef");
    fuzzCheck(score.notes[0].value == score.tempo, "the header's tempo differs from the working tempo");
    fuzzCheck(editor.cursor >= 1 && editor.cursor <= std::min(score.noteCount + 1, kMaxNotes),
              "cursor outside its range");
}

// The first page as the edit loop shows it: up to eight notes, ending at the
// first empty slot.
void drawFirstPage() {
    drawStaff(score.clef);
    for (int column = 1; column <= kPageColumns; ++column) {
        if (column > score.noteCount || score.notes[column].step == 0) {
            break;
        }
        drawNote(score.clef, score.notes[column], column);
    }
    drawStatusLine(score.notes[editor.cursor]);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    enterScratchDirectory(argc, argv);
    static HeadlessHost startHost;
    powerOn(startHost, true);
    startUp();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeScratchFile("FUZZ.CTV", data, size);
    startFromEmptyScore();

    // Enter picks the only file in the chooser; Esc closes the box that
    // refuses a damaged file.
    HeadlessHost host;
    host.setIdleLimit(50);
    host.key('\r');
    host.key(0x1B);
    installHost(&host);
    bool loaded = false;
    try {
        loaded = loadScore();
    } catch (const ScriptEnded&) {
        fuzzCheck(false, "the load waited for more than the chooser's Enter and the box's Esc");
    }

    if (loaded) {
        // What the main loop does after a load.
        score.clef = score.notes[0].reserved;
        score.tempo = score.notes[0].value;
        editor.cursor = 1;
        markColumn = -1;
        menus[1].currentItem = score.clef;

        const int64_t last = static_cast<int64_t>(size) / 32;  // at least the rounded count
        fuzzCheck(score.noteCount <= last, "more notes than the file has records");
        fuzzCheck(score.tempo > 0, "a tempo of 0 or below was loaded");
        fuzzCheck(editor.fileName == "FUZZ", "fileName is not the picked file's base name");
        fuzzCheck(!editor.modified, "a load left the score modified");
        for (int i = 0; i <= score.noteCount; ++i) {
            fuzzCheck(score.notes[i] == noteInBytes(data, size, i), "a loaded note differs from its record");
        }
    } else {
        fuzzCheck(score.noteCount == 0 && score.notes[1] == Note{}, "a refused load changed the melody");
        fuzzCheck(score.clef == kStartClef && score.tempo == kStartTempo, "a refused load changed clef or tempo");
    }
    checkScoreInvariants();
    drawFirstPage();

    installHost(nullptr);
    return 0;
}
