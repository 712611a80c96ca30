// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A Standard MIDI File read from its bytes: the header, and for each track
// the events a melody is made from (notes, tempo, key signatures) with their
// times in ticks. Everything else is read past. Damaged or hostile files are
// refused with a message saying what is wrong and where.

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

class MidiReadError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// More events than this (in all tracks together) make the file refused.
constexpr std::size_t kMaxMidiEvents = 500000;

struct MidiEvent {
    int64_t tick = 0;    // from the start of the track
    uint8_t status = 0;  // 0x80 / 0x90 with the channel in the low nibble, or 0xFF for a meta event
    uint8_t data1 = 0;   // the key, or the meta event's type
    uint8_t data2 = 0;   // the velocity
    std::string meta;    // a tempo's or key signature's data bytes
};

struct MidiTrack {
    std::vector<MidiEvent> events;  // in file order
    int64_t endTick = 0;            // the end of track, or the last event's tick
};

struct MidiFile {
    int format = 0;
    int announcedTracks = 0;
    uint16_t division = 0;  // ticks per quarter, or SMPTE frames and ticks with the top bit set
    std::vector<MidiTrack> tracks;
};

// Formats 0 and 1. Running status is read as the standard allows; chunks
// other than MThd and MTrk are skipped.
MidiFile readMidiFile(std::string_view bytes);
