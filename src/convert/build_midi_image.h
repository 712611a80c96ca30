// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The whole MIDI file in memory: format 0, one track, 192 ticks per quarter.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "core/note.h"

// The three tempo bytes: 60,000,000 div tempo microseconds per quarter,
// most significant first. The caller keeps tempo at 4 or more, where the
// value fits in three bytes.
std::array<uint8_t, 3> tempoBytes(int16_t tempo);

// The template's header and meta events with name, credit text and tempo
// filled in, the events of every note, the end of track after the delta
// still pending, and the four-byte track length. Throws
// std::invalid_argument for a note whose MIDI key lies outside 0..127, which
// the caller refuses beforehand.
std::string buildMidiImage(const std::string& name, int16_t tempo, std::span<const Note> notes);

// The same built a batch of notes at a time, for a caller that holds no more
// of the score than a batch: startMidiImage, appendMidiNotes for the notes
// in order, then finishMidiImage.
struct MidiImageBuild {
    std::string image;
    std::size_t trackLengthAt = 0;  // 1-based
    int16_t tempo = 0;
    int64_t pendingEighths = 0;  // the ticks owed to the next event, in eighths (midiTickEighths)
};

// The fixed part, with room made for about this many notes.
MidiImageBuild startMidiImage(const std::string& name, int16_t tempo, std::size_t expectedNotes);

// Appends the events of the notes up to the first whose MIDI key lies outside
// 0..127, which it leaves to the caller to refuse; returns how many notes it
// took (all of them for a score the editor made).
std::size_t appendMidiNotes(MidiImageBuild& build, std::span<const Note> notes);

// The end of the track and the track length; returns the image.
std::string finishMidiImage(MidiImageBuild& build);
