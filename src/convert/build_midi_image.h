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
// still pending, and the four-byte track length.
std::string buildMidiImage(const std::string& name, int16_t tempo, std::span<const Note> notes);
