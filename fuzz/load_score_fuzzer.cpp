// SPDX-License-Identifier: GPL-3.0-or-later
// Score file bytes through the editor as a person would take them, on the
// headless host: the command menu's "File" and "Caricamento", the chooser's
// Enter on the file (and Esc on the box that refuses a damaged one); the edit
// loop shows the first page; then "Salvataggio" under the same name, a note
// appended, and a load of what was saved, answering "N" to the question.
// After each step the melody is compared, field by field and text by text,
// with what the file's records say, worked out here from the bytes and not
// by the editor's reader; the saved file is compared byte for byte with what
// the record rules make of the melody.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "core/builtin_tables.h"
#include "core/main_loop.h"
#include "core/score_model.h"
#include "core/startup.h"
#include "edit/edit_loop.h"
#include "fuzz_scratch.h"
#include "host/headless/headless_host.h"
#include "platform/host.h"
#include "platform/platform_failure.h"
#include "platform/power_on.h"

namespace {

constexpr size_t kRecord = 32;
constexpr size_t kTextBytes = 20;
constexpr int kMaxElements = kMaxNotes + 1;
const std::string kName = "FUZZ";
constexpr uint8_t kEsc = 0x1B;
constexpr uint8_t kBackspace = 0x08;
constexpr uint8_t kScanEnd = 0x4F;

// The melody the editor must hold: elements 0..n with their texts.
struct Melody {
    int n = 0;
    std::vector<Note> notes;
    std::vector<std::string> texts;
};

int16_t fieldAt(const std::string& bytes, size_t offset) {
    const unsigned low = offset < bytes.size() ? static_cast<uint8_t>(bytes[offset]) : 0;
    const unsigned high = offset + 1 < bytes.size() ? static_cast<uint8_t>(bytes[offset + 1]) : 0;
    return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

// The index of the last record: L / 32 - 1 rounded to the nearest integer,
// a half going to the even neighbour (16 bytes give 0, 48 give 0, 80 give 2).
int64_t lastIndexForLength(size_t length) {
    const int64_t whole = static_cast<int64_t>(length / kRecord);
    const size_t part = length % kRecord;
    int64_t n = whole - 1;
    if (part > kRecord / 2 || (part == kRecord / 2 && whole % 2 == 0)) {
        ++n;
    }
    return n;
}

std::string withoutTrailingBlanks(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// Records 1..n + 1 as the file holds them: missing bytes are 0; a text loses
// its trailing blanks and ends before its first zero byte.
Melody melodyInBytes(const std::string& bytes, int n) {
    Melody melody;
    melody.n = n;
    for (int i = 0; i <= n; ++i) {
        const size_t at = static_cast<size_t>(i) * kRecord;
        melody.notes.push_back(Note{fieldAt(bytes, at), fieldAt(bytes, at + 2), fieldAt(bytes, at + 4),
                                    fieldAt(bytes, at + 6), fieldAt(bytes, at + 8), fieldAt(bytes, at + 10)});
        std::string text;
        for (size_t k = at + 12; k < at + kRecord; ++k) {
            text.push_back(k < bytes.size() ? bytes[k] : '\0');
        }
        text = withoutTrailingBlanks(text);
        melody.texts.push_back(text.substr(0, text.find('\0')));
    }
    return melody;
}

// The empty melody the editor starts with: clef 1, tempo 90.
Melody startMelody() {
    Melody melody;
    melody.notes.push_back(Note{0, 90, 0, 0, 0, 1});
    melody.texts.emplace_back();
    return melody;
}

// The file a save of the melody must write: one record per element, the
// fields least significant byte first, the text without its trailing blanks
// padded with blanks to 20 bytes.
std::string fileOfMelody(const Melody& melody) {
    std::string bytes;
    for (int i = 0; i <= melody.n; ++i) {
        const Note& note = melody.notes[static_cast<size_t>(i)];
        for (int16_t field : {note.step, note.value, note.dots, note.accidental, note.rest, note.reserved}) {
            bytes.push_back(static_cast<char>(field & 0xFF));
            bytes.push_back(static_cast<char>((static_cast<uint16_t>(field) >> 8) & 0xFF));
        }
        std::string text = withoutTrailingBlanks(melody.texts[static_cast<size_t>(i)]).substr(0, kTextBytes);
        text.resize(kTextBytes, ' ');
        bytes += text;
    }
    return bytes;
}

// The whole melody, the state a load sets and the slots past the last note.
void checkEditorHolds(const Melody& melody, const char* step) {
    auto check = [step](bool ok, const char* what) {
        if (!ok) {
            std::fprintf(stderr, "after %s:\n", step);
        }
        fuzzCheck(ok, what);
    };
    check(score.noteCount == melody.n, "noteCount is not the file's last record index");
    for (int i = 0; i <= kMaxNotes; ++i) {
        const size_t k = static_cast<size_t>(i);
        const Note wanted = i <= melody.n ? melody.notes[k] : Note{};
        check(score.notes[k] == wanted,
              i <= melody.n ? "a note differs from its record" : "a slot after the last note is not empty");
        if (i <= melody.n) {
            check(score.texts[k] == melody.texts[k], "a text differs from its record");
        } else if (i == melody.n + 1) {
            check(score.texts[k].empty(), "the slot after the last note keeps a text");
        }
    }
    check(score.clef == melody.notes[0].reserved, "the clef is not the header's");
    check(score.tempo == melody.notes[0].value, "the tempo is not the header's");
    check(menus[1].currentItem == score.clef, "the clef menu does not open on the loaded clef");
    check(!editor.modified, "the melody is marked modified");
    check(editor.cursor == 1, "the cursor is not on the first note");
    check(markColumn == 0, "the edit loop has not drawn the first page with its cursor marks");
}

// The editor driven one step at a time: the script of each step is written
// when the program waits after the last, from where it waits (nextMenu: -1
// the edit loop, 0 the command menu, 2 the file dialogs).
class LoadSaveLoad : public HeadlessHost {
public:
    explicit LoadSaveLoad(const std::string& input) {
        setIdleLimit(50);
        const int64_t n = lastIndexForLength(input.size());
        // A file the editor can take: a header, no more than the score
        // holds, and a tempo the note lengths can be divided by.
        loads_ = n >= 0 && n < kMaxElements && fieldAt(input, 2) > 0;
        expected_ = loads_ ? melodyInBytes(input, static_cast<int>(n)) : startMelody();
    }

    bool done() const { return step_ == Step::Done; }

protected:
    void scriptWanted() override {
        switch (step_) {
            case Step::FirstLoad:
                inCommandMenu("start-up");
                load();
                step_ = Step::AfterFirstLoad;
                break;
            case Step::AfterFirstLoad:
                if (nextMenu == 2) {
                    // The box that refuses a damaged file waits for a key.
                    fuzzCheck(!loads_, "a file the editor can take was refused");
                    fuzzCheck(++refusals_ == 1, "the load dialogs keep waiting after the refusal box");
                    key(kEsc);
                    break;
                }
                inEditLoop("the first load");
                fuzzCheck(loads_ || refusals_ == 1, "a damaged file was loaded");
                checkEditorHolds(expected_, "the first load");
                fuzzCheck(editor.fileName == (loads_ ? kName : ""), "fileName is not the picked file's base name");
                key(kEsc);
                step_ = Step::Save;
                break;
            case Step::Save:
                inCommandMenu("the first load");
                text("5\r2\r");  // "File", "Salvataggio"
                for (size_t i = 0; i < editor.fileName.size(); ++i) {
                    key(kBackspace);
                }
                text(kName + "\r");
                step_ = Step::AfterSave;
                break;
            case Step::AfterSave:
                fuzzCheck(nextMenu != 2, "the save was refused");
                inEditLoop("the save");
                fuzzCheck(readScratchFile(kName + ".CTV") == fileOfMelody(expected_),
                          "the saved file is not the melody's records");
                fuzzCheck(editor.fileName == kName && !editor.modified, "the save left no name or a modified melody");
                // A note composed after the last one (or over the 4,000th),
                // so the load back replaces a changed melody.
                extendedKey(kScanEnd);
                text("\r\r");
                key(kEsc);
                step_ = Step::SecondLoad;
                break;
            case Step::SecondLoad:
                inCommandMenu("the note entry");
                fuzzCheck(editor.modified, "a stored note left the melody unmodified");
                fuzzCheck(score.noteCount == std::min(expected_.n + 1, kMaxNotes), "the stored note was not appended");
                text("5\r1\rN\r");  // "File", "Caricamento", no save, the only file
                step_ = Step::AfterSecondLoad;
                break;
            case Step::AfterSecondLoad: {
                fuzzCheck(nextMenu != 2, "the editor refused the file it saved");
                inEditLoop("the second load");
                const std::string saved = fileOfMelody(expected_);
                checkEditorHolds(melodyInBytes(saved, expected_.n), "the second load");
                fuzzCheck(editor.fileName == kName, "fileName is not the saved file's base name");
                step_ = Step::Done;
                break;
            }
            case Step::Done:
                break;
        }
    }

private:
    enum class Step { FirstLoad, AfterFirstLoad, Save, AfterSave, SecondLoad, AfterSecondLoad, Done };

    void load() { text("5\r1\r\r"); }  // "File", "Caricamento", the only file

    static void inCommandMenu(const char* after) {
        if (nextMenu != 0) {
            std::fprintf(stderr, "after %s the program waits with nextMenu %d\n", after, nextMenu);
        }
        fuzzCheck(nextMenu == 0, "the command menu does not wait where it should");
    }
    static void inEditLoop(const char* after) {
        if (nextMenu != -1) {
            std::fprintf(stderr, "after %s the program waits with nextMenu %d\n", after, nextMenu);
        }
        fuzzCheck(nextMenu == -1, "the edit loop does not wait where it should");
    }

    bool loads_ = false;
    Melody expected_;
    Step step_ = Step::FirstLoad;
    int refusals_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    enterScratchDirectory(argc, argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    writeScratchFile(kName + ".CTV", data, size);

    LoadSaveLoad host(input);
    powerOn(host, true);
    try {
        runCantova();
        fuzzCheck(false, "the editor returned from its main loop");
    } catch (const ScriptEnded&) {
        // The program waits for a key that no step gives it.
    } catch (const ProgramExit&) {
        fuzzCheck(false, "the editor ended");
    } catch (const PlatformFailure& failure) {
        std::fprintf(stderr, "%s: %s\n", failure.what(), failure.detail().c_str());
        fuzzCheck(false, "a platform failure escaped the editor");
    }
    installHost(nullptr);
    fuzzCheck(host.done(), "the editor stopped before the second load");
    return 0;
}
