// SPDX-License-Identifier: GPL-3.0-or-later
// Score file bytes through the converter's whole run, as "ctv2mid fuzz"
// would do it. The MIDI file it writes is read back event by event and
// compared with the events worked out here from the score's rules: the key
// of every step, accidental and octave, the ticks of every note value and
// dot, the gap taken off long notes, rests folded into the next delta time.
// None of the converter's own functions is called for them.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "convert/main_flow.h"
#include "fuzz_scratch.h"
#include "platform/command_tail.h"
#include "platform/platform_failure.h"

namespace {

constexpr size_t kRecord = 32;
constexpr int64_t kMaxElements = 4001;
const std::string kName = "FUZZ";

// MIDI keys of the steps 1..7 (DO RE MI FA SOL LA SI of the lowest octave,
// C2..B2); each further seven steps are an octave (12 keys) higher.
constexpr int kKeyOfFirstOctave[7] = {36, 38, 40, 41, 43, 45, 47};
// Semitones the accidental codes add: 0 none, 1 sharp, 2 natural, 3 flat,
// 4 double flat; every other code adds nothing.
constexpr int kAccidentalSemitones[5] = {0, +1, 0, -1, -2};
// Ticks of the note values 1 (breve) .. 9 (128th) at 192 ticks a quarter;
// any other value lasts 0.
constexpr int64_t kTicksOfValue[10] = {0, 1536, 768, 384, 192, 96, 48, 24, 12, 6};

struct ScoreNote {
    int step, value, dots, accidental, rest;
};

int16_t fieldAt(const uint8_t* data, size_t size, size_t offset) {
    const unsigned low = offset < size ? data[offset] : 0;
    const unsigned high = offset + 1 < size ? data[offset + 1] : 0;
    return static_cast<int16_t>(static_cast<uint16_t>(low | (high << 8)));
}

// n by the length rule: L / 32 - 1 rounded, halves to even.
int64_t lastIndex(size_t size) {
    const int64_t whole = static_cast<int64_t>(size / kRecord);
    const size_t part = size % kRecord;
    int64_t n = whole - 1;
    if (part > kRecord / 2 || (part == kRecord / 2 && whole % 2 == 0)) {
        ++n;  // above a half, or a half rounding to the even n + 1
    }
    return n;
}

ScoreNote noteInBytes(const uint8_t* data, size_t size, int64_t i) {
    const size_t start = static_cast<size_t>(i) * kRecord;
    return ScoreNote{fieldAt(data, size, start), fieldAt(data, size, start + 2), fieldAt(data, size, start + 4),
                     fieldAt(data, size, start + 6), fieldAt(data, size, start + 8)};
}

int keyOf(const ScoreNote& note) {
    const int offset = note.accidental >= 0 && note.accidental <= 4 ? kAccidentalSemitones[note.accidental] : 0;
    if (note.step >= 1) {
        return kKeyOfFirstOctave[(note.step - 1) % 7] + 12 * ((note.step - 1) / 7) + offset;
    }
    if (note.step == 0) {
        return 24;  // a note without a pitch: index 0, whatever the accidental
    }
    // Below step 1 (only in a damaged file) the octave is the integer
    // division of step - 1 by 7, cut toward zero, and the scale degree, the
    // remainder, is 0 or negative: it adds no semitone.
    return 24 + 12 * ((note.step - 1) / 7 + 1) + offset;
}

// Lengths are counted in eighths of a tick, where every length and every
// gap of the converter is a whole number.
int64_t eighthsOf(const ScoreNote& note) {
    const int64_t eighths = 8 * (note.value >= 1 && note.value <= 9 ? kTicksOfValue[note.value] : 0);
    if (note.dots == 1) {
        return eighths + eighths / 2;
    }
    if (note.dots == 2) {
        return eighths + eighths / 2 + eighths / 4;
    }
    return eighths;
}

// The whole number a delta time of this many eighths is written as: itself
// when whole, else the odd number of its pair (11.25 -> 11, 12.5 -> 13).
uint32_t writtenTicks(int64_t eighths) {
    if (eighths % 8 == 0) {
        return static_cast<uint32_t>(eighths / 8);
    }
    return static_cast<uint32_t>(2 * (eighths / 16) + 1);
}

struct Event {
    uint32_t delta;
    uint8_t status;  // 90h Note On, 80h Note Off, FFh the end of the track
    uint8_t key;
    bool operator==(const Event&) const = default;
};

// Every note is a Note On after the rests before it and the gap left by the
// note before, and a Note Off after its sounding part: tempo / 8 ticks
// shorter when what is left is longer than tempo / 4 ticks, else all of it.
std::vector<Event> expectedEvents(const std::vector<ScoreNote>& notes, int tempo) {
    std::vector<Event> events;
    int64_t pending = 0;
    for (const ScoreNote& note : notes) {
        const int64_t length = eighthsOf(note);
        if (note.rest != 0) {
            pending += length;
            continue;
        }
        const auto key = static_cast<uint8_t>(keyOf(note));
        events.push_back({writtenTicks(pending), 0x90, key});
        int64_t sound = length - tempo;  // tempo / 8 ticks is tempo eighths
        if (sound <= 2 * tempo) {
            sound = length;
        }
        events.push_back({writtenTicks(sound), 0x80, key});
        pending = length - sound;
    }
    events.push_back({writtenTicks(pending), 0xFF, 0});
    return events;
}

void appendVarLen(std::string& bytes, uint32_t value) {
    std::string groups(1, static_cast<char>(value & 0x7F));
    for (value >>= 7; value != 0; value >>= 7) {
        groups.insert(groups.begin(), static_cast<char>(0x80 | (value & 0x7F)));
    }
    bytes += groups;
}

// The whole file: header chunk, track chunk with the meta events of the
// start, the events, the end of the track.
std::string expectedFile(const std::vector<Event>& events, int tempo) {
    std::string track = std::string("\x00\xFF\x58\x04\x04\x02\x18\x08", 8);
    track += std::string("\x00\xFF\x03", 3) + static_cast<char>(kName.size()) + kName;
    track += std::string("\x00\xFF\x01\x11", 4) + "ROVAL BENTIS 1994";
    const uint32_t microseconds = 60'000'000u / static_cast<uint32_t>(tempo);
    track += std::string("\x00\xFF\x51\x03", 4) + static_cast<char>(microseconds >> 16) +
             static_cast<char>((microseconds >> 8) & 0xFF) + static_cast<char>(microseconds & 0xFF);
    track += std::string("\x00\xFF\x59\x02\x00\x00", 6);
    track += std::string("\x00\xFF\x21\x01\x00", 5);
    for (const Event& event : events) {
        appendVarLen(track, event.delta);
        if (event.status == 0xFF) {
            track += std::string("\xFF\x2F\x00", 3);
        } else {
            track += std::string{static_cast<char>(event.status), static_cast<char>(event.key), '\x40'};
        }
    }
    const auto length = static_cast<uint32_t>(track.size());
    std::string file = std::string("MThd\0\0\0\x06\0\0\0\x01\0\xC0MTrk", 18);
    for (int shift = 24; shift >= 0; shift -= 8) {
        file += static_cast<char>((length >> shift) & 0xFF);
    }
    return file + track;
}

size_t readVarLen(const std::string& midi, size_t& at) {
    size_t value = 0;
    for (int i = 0; i < 4; ++i) {
        fuzzCheck(at < midi.size(), "the track ends inside a delta time");
        const auto byte = static_cast<uint8_t>(midi[at++]);
        value = (value << 7) | (byte & 0x7F);
        if ((byte & 0x80) == 0) {
            return value;
        }
    }
    fuzzCheck(false, "a delta time longer than four bytes");
    return value;
}

// The events after the meta events of the start, as the file holds them.
std::vector<Event> eventsInFile(const std::string& midi, size_t firstEvent) {
    std::vector<Event> events;
    size_t at = firstEvent;
    for (;;) {
        const auto delta = static_cast<uint32_t>(readVarLen(midi, at));
        fuzzCheck(at + 3 <= midi.size(), "the track ends inside an event");
        const auto status = static_cast<uint8_t>(midi[at]);
        const auto key = static_cast<uint8_t>(midi[at + 1]);
        if (status == 0xFF) {
            fuzzCheck(midi.compare(at, 3, "\xFF\x2F\x00", 3) == 0, "a meta event among the notes");
            events.push_back({delta, status, 0});
            return events;
        }
        fuzzCheck(midi[at + 2] == 0x40, "a note event without velocity 64");
        events.push_back({delta, status, key});
        at += 3;
    }
}

void compareEvents(const std::vector<Event>& wanted, const std::vector<Event>& found) {
    for (size_t i = 0; i < wanted.size() && i < found.size(); ++i) {
        if (!(wanted[i] == found[i])) {
            std::fprintf(stderr, "event %zu: wanted delta %u status %02X key %u, found delta %u status %02X key %u\n",
                         i, wanted[i].delta, wanted[i].status, wanted[i].key, found[i].delta, found[i].status,
                         found[i].key);
            fuzzCheck(false, "an event differs from the score's");
        }
    }
    fuzzCheck(wanted.size() == found.size(), "the track has not the events of the score");
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    enterScratchDirectory(argc, argv);
    setCommandTail({"fuzz"});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    writeScratchFile(kName + ".CTV", data, size);
    std::error_code ignored;
    std::filesystem::remove(kName + ".MID", ignored);

    // What the converter must do with the score, worked out beforehand: it
    // refuses a file without a header, with more records than a score holds,
    // with a tempo whose microseconds per quarter do not fit three bytes, or
    // with a note whose key lies outside 0..127.
    const int64_t last = lastIndex(size);
    const int tempo = last >= 0 ? fieldAt(data, size, 2) : 0;
    bool refusable = last < 0 || last + 1 > kMaxElements || tempo <= 0 || 60'000'000 / tempo > 0xFFFFFF;
    std::vector<ScoreNote> notes;
    for (int64_t i = 1; !refusable && i <= last; ++i) {
        notes.push_back(noteInBytes(data, size, i));
        const int key = keyOf(notes.back());
        refusable = notes.back().rest == 0 && (key < 0 || key > 127);
    }
    std::vector<Event> wanted;
    std::string wantedFile;
    if (!refusable) {
        wanted = expectedEvents(notes, tempo);
        wantedFile = expectedFile(wanted, tempo);
    }

    try {
        runConverter();
    } catch (const ProgramExit& exit) {
        fuzzCheck(exit.status() == 1, "a refusal that does not end with status 1");
        fuzzCheck(refusable, "a convertible score was refused");
        fuzzCheck(!std::filesystem::exists(kName + ".MID"), "a refused score left a MIDI file");
        return 0;
    } catch (const PlatformFailure& failure) {
        // The one platform failure a score can cause: an image beyond the
        // longest string of the old program.
        fuzzCheck(failure.kind() == FailureKind::StringTooLong, "a platform failure other than an over-long image");
        fuzzCheck(!refusable && wantedFile.size() > 32767, "an image within the string limit was called too long");
        fuzzCheck(!std::filesystem::exists(kName + ".MID"), "an over-long image left a MIDI file");
        return 0;
    }
    fuzzCheck(!refusable, "an unconvertible score was converted");
    const std::string midi = readScratchFile(kName + ".MID");
    const size_t firstEvent = 22 + 8 + 4 + kName.size() + 4 + 17 + 7 + 6 + 5;
    // Bytes 18..21 are the track length, compared with the whole file last.
    fuzzCheck(midi.size() >= firstEvent && midi.compare(0, 18, wantedFile, 0, 18) == 0 &&
                  midi.compare(22, firstEvent - 22, wantedFile, 22, firstEvent - 22) == 0,
              "the header chunk or the meta events differ from the score's");
    compareEvents(wanted, eventsInFile(midi, firstEvent));
    fuzzCheck(midi == wantedFile, "the file differs from the score's (track length, or delta bytes not minimal)");
    return 0;
}
