// SPDX-License-Identifier: GPL-3.0-or-later
// The real editor under a long stream of random keys and mouse actions,
// weighted toward the keys it uses, with saves, loads and new scores through
// the menus in a scratch directory. Every time the program waits for input
// the score and the editor state are checked; an unmodified score that has a
// file name must be exactly what that file holds, so every save and every
// load is checked against the bytes on disk.
//
// The stream is fixed (one seed). 1,000,000 events under the sanitizers,
// 200,000 otherwise; CANTOVA_SOAK_EVENTS overrides the count. A run that
// does not get through its stream within the time limit fails.

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "core/score_model.h"
#include "host/headless/headless_host.h"
#include "platform/dos_paths.h"
#include "platform/platform_failure.h"
#include "support/editor_harness.h"

#if defined(__SANITIZE_ADDRESS__)
#define CANTOVA_SOAK_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define CANTOVA_SOAK_SANITIZED 1
#endif
#endif

namespace {

// A stream that has not ended by the time limit stops early and the test
// fails with how far it got, before the test runner's own time-out (900 s
// under the sanitizers, 600 s otherwise) would end it without a word. On an
// idle machine the stream takes about a fifth of its limit under the
// sanitizers and a hundredth otherwise.
#ifdef CANTOVA_SOAK_SANITIZED
constexpr uint64_t kDefaultEvents = 1'000'000;
constexpr double kWallClockLimitSeconds = 840.0;
#else
constexpr uint64_t kDefaultEvents = 200'000;
constexpr double kWallClockLimitSeconds = 540.0;
#endif
constexpr uint32_t kSeed = 20240607;

uint64_t eventCount() {
    if (const char* text = std::getenv("CANTOVA_SOAK_EVENTS")) {
        return std::strtoull(text, nullptr, 10);
    }
    return kDefaultEvents;
}

// Scan codes of the extended keys.
constexpr uint8_t kUp = 0x48, kDown = 0x50, kLeft = 0x4B, kRight = 0x4D, kPgUp = 0x49, kPgDn = 0x51, kHome = 0x47,
                  kEnd = 0x4F, kIns = 0x52, kDel = 0x53;
constexpr uint8_t kEnter = '\r', kEsc = 0x1B, kBackspace = 0x08;

const std::vector<std::string> kSaveNames = {"CANTO", "MELODIA", "A1", "TEMA2", "TESTI"};

struct ScoreFile {
    std::vector<Note> notes;  // elements 0..n as the reader must give them
    std::vector<std::string> texts;
    int n = -1;
};

int16_t fieldAt(const std::string& bytes, size_t offset) {
    const unsigned low = offset < bytes.size() ? static_cast<uint8_t>(bytes[offset]) : 0;
    const unsigned high = offset + 1 < bytes.size() ? static_cast<uint8_t>(bytes[offset + 1]) : 0;
    return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

// The file format's reading rule, written out here independently of the
// editor's reader: n = L / 32 - 1 rounded with halves to even, at most 4000;
// bytes past the end read as 0; the text loses trailing blanks and ends at a
// zero byte.
ScoreFile decodeScoreFile(const std::string& bytes) {
    ScoreFile file;
    const size_t whole = bytes.size() / 32;
    const size_t part = bytes.size() % 32;
    long n = static_cast<long>(whole) - 1;
    if (part > 16 || (part == 16 && whole % 2 == 0)) {
        ++n;
    }
    file.n = static_cast<int>(std::min<long>(n, kMaxNotes));
    for (int i = 0; i <= file.n; ++i) {
        const size_t at = static_cast<size_t>(i) * 32;
        file.notes.push_back(Note{fieldAt(bytes, at), fieldAt(bytes, at + 2), fieldAt(bytes, at + 4),
                                  fieldAt(bytes, at + 6), fieldAt(bytes, at + 8), fieldAt(bytes, at + 10)});
        std::string text;
        for (size_t k = at + 12; k < at + 32; ++k) {
            text.push_back(k < bytes.size() ? bytes[k] : '\0');
        }
        text.erase(text.find_last_not_of(' ') + 1);
        text = text.substr(0, text.find('\0'));
        file.texts.push_back(text);
    }
    return file;
}

std::string record(int16_t step, int16_t value, int16_t dots, int16_t accidental, int16_t rest, int16_t reserved,
                   const std::string& text = {}) {
    std::string bytes;
    for (int16_t field : {step, value, dots, accidental, rest, reserved}) {
        bytes.push_back(static_cast<char>(field & 0xFF));
        bytes.push_back(static_cast<char>((static_cast<uint16_t>(field) >> 8) & 0xFF));
    }
    std::string padded = text;
    padded.resize(20, ' ');
    return bytes + padded;
}

void writeHostFile(const std::string& name, const std::string& bytes) {
    std::ofstream out(name, std::ios::binary | std::ios::trunc);
    out << bytes;
}

// Scores that are in the directory before the first key: texts to carry, a
// full score, and two that a load must refuse.
void seedScoreFiles() {
    writeHostFile("TESTI.CTV", record(0, 120, 0, 0, 0, 6, "TITOLO") + record(15, 4, 0, 0, 0, 0, "DO") +
                                   record(0, 3, 1, 0, -1, 0, std::string("AB\0\0\0", 5)) +
                                   record(20, 5, 2, 1, 0, 0, std::string(20, 'X')));
    std::string full = record(0, 200, 0, 0, 0, 3);
    for (int i = 1; i <= kMaxNotes; ++i) {
        full += record(static_cast<int16_t>(1 + i % 36), static_cast<int16_t>(1 + i % 8), static_cast<int16_t>(i % 3),
                       static_cast<int16_t>(i % 5), i % 7 == 0 ? int16_t{-1} : int16_t{0}, 0);
    }
    writeHostFile("PIENO.CTV", full);
    writeHostFile("ROTTO.CTV", record(0, 0, 0, 0, 0, 1) + record(15, 4, 0, 0, 0, 0));
    writeHostFile("CORTO.CTV", std::string(10, '\x01'));
}

struct SoakFigures {
    uint64_t events = 0;  // keys and mouse actions given to the program
    uint64_t keyEvents = 0;
    uint64_t mouseEvents = 0;
    uint64_t waitsChecked = 0;  // waits for input at which the state was checked
    uint64_t fileChecks = 0;    // of those, the ones that compared the score with its file
    uint64_t saves = 0;         // a file rewritten and found equal to the score
    uint64_t loads = 0;         // a score replaced by a file's contents
    uint64_t programEnds = 0;   // "Uscita" went ahead; the editor is started again
    uint64_t macros = 0;
    uint64_t largestScore = 0;
    uint64_t lengthChanges = 0;  // waits at which noteCount differed from the wait before
    uint64_t modifiedWaits = 0;
};

struct FileIdentity {
    ino_t inode = 0;
    off_t size = -1;
    time_t seconds = 0;
    long nanoseconds = 0;
    bool operator==(const FileIdentity&) const = default;
};
struct CachedFile {
    FileIdentity identity;
    ScoreFile contents;
    bool stale = true;
};
struct Previous {
    std::string fileName;
    bool modified = true;
    int cursor = 0;
    int noteCount = -1;
};

class SoakHost : public HeadlessHost {
public:
    SoakHost(uint64_t events, SoakFigures& figures) : eventsLeft_(events), figures_(figures), random_(kSeed) {
        setIdleLimit(50);
    }

    bool failed() const { return !failure_.empty(); }
    const std::string& failure() const { return failure_; }
    bool stoppedByClock() const { return stoppedByClock_; }
    uint64_t eventsLeft() const { return eventsLeft_; }

    void inputPolled(bool found) override {
        if (itemsLeft() == 0 && eventsLeft_ > 0 && !found) {
            generate();
        }
        // The base gives the next item only to a wait for a key. It has gone
        // to the keyboard buffer or the mouse, and the program has not seen
        // it yet: the state is still that of the wait.
        const size_t before = itemsLeft();
        HeadlessHost::inputPolled(found);
        if (itemsLeft() < before) {
            checkWhileWaiting();
        }
    }

private:
    void fail(const std::string& what) {
        if (failure_.empty()) {
            std::ostringstream out;
            out << what << " (after " << figures_.events << " events; noteCount " << score.noteCount << ", cursor "
                << editor.cursor << ", clef " << score.clef << ", tempo " << score.tempo << ", fileName \""
                << editor.fileName << "\", modified " << editor.modified << ")";
            failure_ = out.str();
        }
        // Stop feeding: the run ends at the next wait.
        eventsLeft_ = 0;
    }

    void checkWhileWaiting() {
        ++figures_.waitsChecked;
        const int count = score.noteCount;
        if (count < 0 || count > kMaxNotes) {
            fail("noteCount outside 0..4000");
            return;
        }
        figures_.largestScore = std::max<uint64_t>(figures_.largestScore, static_cast<uint64_t>(count));
        if (count < kMaxNotes && !(score.notes[count + 1] == Note{})) {
            fail("no end marker after the last note");
        }
        if (editor.cursor < 1 || editor.cursor > count + 1 || editor.cursor > kMaxNotes) {
            fail("cursor outside 1..noteCount + 1");
        }
        if (score.notes[0].reserved != score.clef || score.notes[0].value != score.tempo) {
            fail("the header does not carry the working clef and tempo");
        }
        if (count != previous_.noteCount) {
            ++figures_.lengthChanges;
        }
        if (editor.modified) {
            ++figures_.modifiedWaits;
        }
        checkAgainstFile();
        previous_ = {editor.fileName, editor.modified, editor.cursor, score.noteCount};
    }

    static FileIdentity identityOf(const struct stat& info) {
        return FileIdentity{info.st_ino, info.st_size, info.st_mtim.tv_sec, info.st_mtim.tv_nsec};
    }

    // Every save replaces a file through a rename, which touches the
    // directory: only then are the files looked at again.
    void scanDirectoryWhenChanged() {
        justWritten_.clear();
        struct stat info {};
        if (::stat(".", &info) != 0) {
            fail("the scratch directory is gone");
            return;
        }
        const FileIdentity directory = identityOf(info);
        if (directory == directory_) {
            return;
        }
        directory_ = directory;
        for (const auto& entry : std::filesystem::directory_iterator(".")) {
            const std::string path = std::filesystem::absolute(entry.path()).lexically_normal().string();
            if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) {
                continue;
            }
            CachedFile& cached = files_[path];
            if (!(cached.identity == identityOf(info))) {
                if (scanned_) {
                    ++figures_.saves;
                    justWritten_.push_back(path);
                }
                cached.identity = identityOf(info);
                cached.stale = true;
            }
        }
        scanned_ = true;
    }

    // An unmodified score with a name is the file of that name: right after
    // a save, and right after a load.
    void checkAgainstFile() {
        scanDirectoryWhenChanged();
        if (editor.modified || editor.fileName.empty()) {
            return;
        }
        std::string hostPath;
        try {
            hostPath = std::filesystem::absolute(hostPathForDosName(editor.fileName + ".CTV")).lexically_normal();
        } catch (const PlatformFailure& failure) {
            fail("the current score's file name does not resolve: " + std::string(failure.what()));
            return;
        }
        auto cached = files_.find(hostPath);
        if (cached == files_.end()) {
            fail("the current score's file " + hostPath + " is not in the directory");
            return;
        }
        if (cached->second.stale) {
            std::ifstream in(hostPath, std::ios::binary);
            cached->second.contents =
                decodeScoreFile(std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()));
            cached->second.stale = false;
        }
        ++figures_.fileChecks;
        const ScoreFile& file = cached->second.contents;
        if (file.n != score.noteCount) {
            fail("an unmodified score has " + std::to_string(score.noteCount) + " notes, its file " +
                 std::to_string(file.n));
            return;
        }
        for (int i = 0; i <= file.n; ++i) {
            if (!(score.notes[i] == file.notes[i])) {
                fail("an unmodified score differs from its file at element " + std::to_string(i));
                return;
            }
            if (score.texts[i] != file.texts[i]) {
                fail("an unmodified score's text differs from its file at element " + std::to_string(i));
                return;
            }
        }
        const bool sameAsBefore = previous_.fileName == editor.fileName && !previous_.modified &&
                                  previous_.cursor == editor.cursor && previous_.noteCount == score.noteCount;
        const bool saved = std::find(justWritten_.begin(), justWritten_.end(), hostPath) != justWritten_.end();
        if (!saved && !sameAsBefore && editor.cursor == 1) {
            ++figures_.loads;
        }
    }

    uint32_t below(uint32_t n) { return std::uniform_int_distribution<uint32_t>(0, n - 1)(random_); }

    void typeKey(uint8_t character) {
        key(character);
        ++figures_.keyEvents;
    }
    void typeExtended(uint8_t scanCode) {
        extendedKey(scanCode);
        ++figures_.keyEvents;
    }
    void typeText(const std::string& text) {
        for (char c : text) {
            typeKey(static_cast<uint8_t>(c));
        }
    }

    // One event, or now and then a short sequence that heads for a save, a
    // load or a new score from wherever the program is.
    void generate() {
        if (std::chrono::duration<double>(std::chrono::steady_clock::now() - started_).count() >
            kWallClockLimitSeconds) {
            stoppedByClock_ = true;
            eventsLeft_ = 0;
            return;
        }
        const size_t before = itemsLeft();
        const uint32_t pick = below(1000);
        if (pick < 6) {
            macroSave();
        } else if (pick < 11) {
            macroLoad();
        } else if (pick < 13) {
            ++figures_.macros;
            typeKey(kEsc);
            typeText("4\r");  // "Nuovo"
            typeKey(below(2) == 0 ? 'N' : kEsc);
        } else {
            randomEvent();
        }
        const uint64_t added = itemsLeft() - before;
        figures_.events += added;
        eventsLeft_ = eventsLeft_ > added ? eventsLeft_ - added : 0;
    }

    void macroSave() {
        ++figures_.macros;
        for (uint32_t i = below(2) + 1; i > 0; --i) {
            typeKey(kEsc);
        }
        typeText("5\r2\r");  // "File", "Salvataggio"
        for (int i = 0; i < 12; ++i) {
            typeKey(kBackspace);
        }
        typeText(kSaveNames[below(static_cast<uint32_t>(kSaveNames.size()))] + "\r");
    }

    void macroLoad() {
        ++figures_.macros;
        typeKey(kEsc);
        typeText("5\r1\r");  // "File", "Caricamento"
        if (below(3) == 0) {
            typeKey('N');  // the answer to "Modificato: salvare ?" when it is asked
        }
        for (uint32_t i = below(6); i > 0; --i) {
            typeExtended(kDown);
        }
        typeKey(kEnter);
        typeKey(kEsc);  // closes a refusal box, or leaves the edit loop
    }

    void randomEvent() {
        struct Choice {
            int weight;
            int kind;  // 0 character, 1 extended key, 2 mouse move, 3 mouse button
            uint8_t code;
        };
        static const std::vector<Choice> choices = {
            {90, 1, kUp},
            {90, 1, kDown},
            {90, 1, kLeft},
            {90, 1, kRight},
            {60, 0, kEnter},
            {45, 0, kEsc},
            {20, 1, kPgUp},
            {20, 1, kPgDn},
            {15, 1, kHome},
            {15, 1, kEnd},
            {15, 1, kIns},
            {30, 1, kDel},
            {30, 0, kBackspace},
            {25, 0, ' '},
            {20, 0, '.'},
            {15, 0, '+'},
            {15, 0, '-'},
            {15, 0, 'B'},
            {10, 0, 'b'},
            {15, 0, '#'},
            {15, 0, 'N'},
            {10, 0, 'n'},
            {20, 0, 'P'},
            {8, 0, 'p'},
            {40, 0, 0 /* digit */},
            {15, 0, 1 /* letter */},
            {5, 0, 'S'},
            {25, 2, 0},
            {8, 3, 1},
            {6, 3, 2},
        };
        static const int total = [] {
            int sum = 0;
            for (const Choice& c : choices) {
                sum += c.weight;
            }
            return sum;
        }();
        int roll = static_cast<int>(below(static_cast<uint32_t>(total)));
        for (const Choice& c : choices) {
            if (roll >= c.weight) {
                roll -= c.weight;
                continue;
            }
            switch (c.kind) {
                case 0:
                    if (c.code == 0) {
                        typeKey(static_cast<uint8_t>('1' + below(9)));
                    } else if (c.code == 1) {
                        typeKey(static_cast<uint8_t>('A' + below(26)));
                    } else {
                        typeKey(c.code);
                    }
                    break;
                case 1:
                    typeExtended(c.code);
                    break;
                case 2:
                    mouseMove(static_cast<int>(below(41)) - 20, static_cast<int>(below(41)) - 20);
                    ++figures_.mouseEvents;
                    break;
                default:
                    mouseButtons(c.code);
                    ++figures_.mouseEvents;
                    break;
            }
            return;
        }
    }

    uint64_t eventsLeft_;
    SoakFigures& figures_;
    std::mt19937 random_;
    std::string failure_;
    bool stoppedByClock_ = false;
    std::chrono::steady_clock::time_point started_ = std::chrono::steady_clock::now();
    std::map<std::string, CachedFile> files_;
    FileIdentity directory_;
    bool scanned_ = false;
    std::vector<std::string> justWritten_;
    Previous previous_;
};

// A fresh directory for the run, in memory where possible: saves sync the
// disk, and there are many.
class SoakDirectory {
public:
    SoakDirectory() {
        std::filesystem::path base = "/dev/shm";
        if (!std::filesystem::is_directory(base) || ::access(base.c_str(), W_OK) != 0) {
            base = std::filesystem::temp_directory_path();
        }
        std::string pattern = (base / "cantova-soak-XXXXXX").string();
        if (::mkdtemp(pattern.data()) != nullptr) {
            path_ = pattern;
            previous_ = std::filesystem::current_path();
            std::filesystem::current_path(path_);
        }
    }
    ~SoakDirectory() {
        if (path_.empty()) {
            return;
        }
        std::filesystem::current_path(previous_);
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    SoakDirectory(const SoakDirectory&) = delete;
    SoakDirectory& operator=(const SoakDirectory&) = delete;
    bool ready() const { return !path_.empty(); }
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
    std::filesystem::path previous_;
};

TEST(SoakTest, RandomKeysAndMouseKeepTheScoreSoundAndEverySaveLoadsBack) {
    SoakDirectory directory;
    ASSERT_TRUE(directory.ready());
    seedScoreFiles();

    const uint64_t wanted = eventCount();
    SoakFigures figures;
    SoakHost host(wanted, figures);
    const auto started = std::chrono::steady_clock::now();
    for (;;) {
        EditorRun run;
        try {
            run = runEditor(host);
        } catch (const PlatformFailure& failure) {
            installHost(nullptr);
            FAIL() << "platform failure escaped the editor after " << figures.events << " events: " << failure.what()
                   << " " << failure.detail();
        }
        if (run.exited && host.eventsLeft() > 0 && !host.failed()) {
            ++figures.programEnds;
            continue;  // "Uscita": start the editor again, in the same directory
        }
        ASSERT_FALSE(run.exited && run.exitStatus != 0) << "the editor ended with status " << run.exitStatus;
        break;
    }
    installHost(nullptr);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(directory.path())) {
        ++files;
    }
    std::printf(
        "soak: %llu events (%llu keys, %llu mouse) of %llu, %llu waits checked, %llu against the file, %llu saves, "
        "%llu loads, %llu macros, %llu program ends, %llu length changes, %llu waits modified, largest score %llu "
        "notes, %zu files, %.1f s%s\n",
        static_cast<unsigned long long>(figures.events), static_cast<unsigned long long>(figures.keyEvents),
        static_cast<unsigned long long>(figures.mouseEvents), static_cast<unsigned long long>(wanted),
        static_cast<unsigned long long>(figures.waitsChecked), static_cast<unsigned long long>(figures.fileChecks),
        static_cast<unsigned long long>(figures.saves), static_cast<unsigned long long>(figures.loads),
        static_cast<unsigned long long>(figures.macros), static_cast<unsigned long long>(figures.programEnds),
        static_cast<unsigned long long>(figures.lengthChanges), static_cast<unsigned long long>(figures.modifiedWaits),
        static_cast<unsigned long long>(figures.largestScore), files, seconds,
        host.stoppedByClock() ? " (stopped by the time limit)" : "");

    EXPECT_FALSE(host.failed()) << host.failure();
    EXPECT_FALSE(host.stoppedByClock()) << "the run reached its time limit of " << kWallClockLimitSeconds << " s after "
                                        << figures.events << " of " << wanted << " events";
    EXPECT_EQ(host.eventsLeft(), 0u) << "the editor stopped taking input";
    EXPECT_GE(figures.events, wanted) << "a short run: " << figures.events << " of " << wanted << " events";
    EXPECT_GT(figures.saves, 0u);
    EXPECT_GT(figures.loads, 0u);
}

}  // namespace
