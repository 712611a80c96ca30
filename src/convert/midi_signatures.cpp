// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/midi_signatures.h"

namespace {

constexpr std::size_t kTrackDataStart = 22;  // after MThd, its six bytes, MTrk and the track length
constexpr uint8_t kMeta = 0xFF;
constexpr uint8_t kTimeSignature = 0x58;
constexpr uint8_t kKeySignature = 0x59;
constexpr int kClocksPerWhole = 96;  // 24 MIDI clocks a quarter note
constexpr int kMostClocks = 255;
constexpr uint8_t kThirtySecondsPerQuarter = 8;

uint8_t powerOfTwo(int value) {
    uint8_t power = 0;
    while ((1 << power) < value) {
        ++power;
    }
    return power;
}

}  // namespace

std::array<uint8_t, 4> timeSignatureBytes(const TimeSignature& time) {
    const int beatClocks = kClocksPerWhole / time.beatType;
    // 6/8, 9/8, 12/8 are felt in dotted beats: the click comes every three.
    const bool compound = time.beats > 3 && time.beats % 3 == 0 && 3 * beatClocks <= kMostClocks;
    return {static_cast<uint8_t>(time.beats), powerOfTwo(time.beatType),
            static_cast<uint8_t>(compound ? 3 * beatClocks : beatClocks), kThirtySecondsPerQuarter};
}

std::array<uint8_t, 2> keySignatureBytes(const KeySignature& key) {
    return {static_cast<uint8_t>(static_cast<int8_t>(key.fifths)), static_cast<uint8_t>(key.minor ? 1 : 0)};
}

void applySignatures(std::string& image, const MidiSignatures& signatures) {
    // The meta events at time 0 that open the track, up to the first other
    // event; each length fits one byte there.
    std::size_t at = kTrackDataStart;
    while (at + 4 <= image.size() && image[at] == 0 && static_cast<uint8_t>(image[at + 1]) == kMeta) {
        const auto type = static_cast<uint8_t>(image[at + 2]);
        const auto length = static_cast<uint8_t>(image[at + 3]);
        if (length >= 0x80 || at + 4 + length > image.size()) {
            break;
        }
        if (type == kTimeSignature && length == 4 && signatures.time) {
            const auto bytes = timeSignatureBytes(*signatures.time);
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                image[at + 4 + i] = static_cast<char>(bytes[i]);
            }
        } else if (type == kKeySignature && length == 2 && signatures.key) {
            const auto bytes = keySignatureBytes(*signatures.key);
            for (std::size_t i = 0; i < bytes.size(); ++i) {
                image[at + 4 + i] = static_cast<char>(bytes[i]);
            }
        }
        at += 4 + length;
    }
}
