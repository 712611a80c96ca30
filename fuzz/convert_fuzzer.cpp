// Score file bytes through the converter's whole run, as "ctv2mid fuzz"
// would do it, with the MIDI file it writes read back and walked event by
// event.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

#include "convert/main_flow.h"
#include "convert/midi_key.h"
#include "fuzz_scratch.h"
#include "platform/command_tail.h"
#include "platform/platform_failure.h"

namespace {

constexpr size_t kRecord = 32;
constexpr int64_t kMaxElements = 4001;
const std::string kName = "FUZZ";
// Header chunk, MTrk and the meta events before the first note, for kName.
constexpr size_t kFixedBytes = 73 + 4;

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
    if (part > kRecord / 2 || (part == kRecord / 2 && (n + 1) % 2 == 0)) {
        ++n;  // above a half, or a half rounding to the even n + 1
    }
    return n;
}

Note noteInBytes(const uint8_t* data, size_t size, int64_t i) {
    const size_t start = static_cast<size_t>(i) * kRecord;
    return Note{fieldAt(data, size, start),     fieldAt(data, size, start + 2), fieldAt(data, size, start + 4),
                fieldAt(data, size, start + 6), fieldAt(data, size, start + 8), fieldAt(data, size, start + 10)};
}

// Whether a converter could refuse this score: no header, too many records,
// a tempo that cannot be written, or a key outside the MIDI range.
bool refusable(const uint8_t* data, size_t size, int64_t last) {
    if (last < 0 || last + 1 > kMaxElements || fieldAt(data, size, 2) < 4) {
        return true;
    }
    for (int64_t i = 1; i <= last; ++i) {
        const Note note = noteInBytes(data, size, i);
        if (note.rest == 0 && (midiKey(note) < 0 || midiKey(note) > 127)) {
            return true;
        }
    }
    return false;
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

// The file's frame, and its channel events: Note On then Note Off of the same
// key for every note, nothing else, then the end of the track.
void checkMidi(const std::string& midi, int64_t noteOnsWanted) {
    fuzzCheck(midi.size() >= kFixedBytes + 4, "the MIDI file is shorter than its fixed part");
    fuzzCheck(midi.compare(0, 14, std::string("MThd\0\0\0\x06\0\0\0\x01\0\xC0", 14)) == 0, "bad header chunk");
    fuzzCheck(midi.compare(14, 4, "MTrk") == 0, "no MTrk");
    const size_t trackLength = (static_cast<size_t>(static_cast<uint8_t>(midi[18])) << 24) |
                               (static_cast<size_t>(static_cast<uint8_t>(midi[19])) << 16) |
                               (static_cast<size_t>(static_cast<uint8_t>(midi[20])) << 8) |
                               static_cast<size_t>(static_cast<uint8_t>(midi[21]));
    fuzzCheck(trackLength == midi.size() - 22, "the track length does not match the file");
    size_t at = kFixedBytes;
    int64_t noteOns = 0;
    for (;;) {
        readVarLen(midi, at);
        fuzzCheck(at + 3 <= midi.size(), "the track ends inside an event");
        const auto status = static_cast<uint8_t>(midi[at]);
        if (status == 0xFF) {
            fuzzCheck(midi.compare(at, 3, "\xFF\x2F\x00", 3) == 0, "a meta event among the notes");
            fuzzCheck(at + 3 == midi.size(), "bytes after the end of the track");
            break;
        }
        fuzzCheck(status == 0x90, "a note's first event is not a Note On");
        const char key = midi[at + 1];
        fuzzCheck((key & 0x80) == 0 && midi[at + 2] == 0x40, "bad Note On data");
        at += 3;
        readVarLen(midi, at);
        fuzzCheck(at + 3 <= midi.size(), "the track ends inside a Note Off");
        fuzzCheck(static_cast<uint8_t>(midi[at]) == 0x80 && midi[at + 1] == key && midi[at + 2] == 0x40,
                  "a Note On is not followed by its Note Off");
        at += 3;
        ++noteOns;
    }
    fuzzCheck(noteOns == noteOnsWanted, "the track has not one Note On for every note");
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

    const int64_t last = lastIndex(size);
    try {
        runConverter();
    } catch (const ProgramExit& exit) {
        fuzzCheck(exit.status() == 1, "a refusal that does not end with status 1");
        fuzzCheck(refusable(data, size, last), "a convertible score was refused");
        fuzzCheck(!std::filesystem::exists(kName + ".MID"), "a refused score left a MIDI file");
        return 0;
    } catch (const PlatformFailure& failure) {
        fuzzCheck(failure.kind() == FailureKind::StringTooLong, "a platform failure other than an over-long image");
        fuzzCheck(!std::filesystem::exists(kName + ".MID"), "an over-long image left a MIDI file");
        return 0;
    }
    fuzzCheck(!refusable(data, size, last), "an unconvertible score was converted");
    int64_t notes = 0;
    for (int64_t i = 1; i <= last; ++i) {
        notes += noteInBytes(data, size, i).rest == 0 ? 1 : 0;
    }
    checkMidi(readScratchFile(kName + ".MID"), notes);
    return 0;
}
