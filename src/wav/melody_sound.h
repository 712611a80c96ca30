// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A melody's tones rendered by the speaker's square wave, each tone on its
// exact samples, and written as a sound file while they are rendered: the
// samples pass through a small buffer, so a melody of any length takes the
// same memory.

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

#include "wav/melody_tones.h"

inline constexpr int kWavSampleRate = 48000;

enum class SoundFormat { Wav, Flac };

// The sample a time falls on, as the window host places its tones.
int64_t sampleAtSeconds(double seconds, int sampleRate);

// How many samples the sound has: from the first tone's start to the last
// one's end.
uint64_t melodySampleCount(std::span<const MelodyTone> tones, int sampleRate);

// Throws std::runtime_error when the sound is too long for a WAV file.
void checkWavLength(std::span<const MelodyTone> tones, int sampleRate = kWavSampleRate);

// Hands the samples over in order, a block at a time.
void renderMelody(std::span<const MelodyTone> tones, int sampleRate,
                  const std::function<void(std::span<const int16_t>)>& block);

// The file's bytes, handed to put piece by piece as they are made. Throws
// std::runtime_error, before put is called at all, when the sound is too long
// for a WAV file.
void writeMelodySound(std::span<const MelodyTone> tones, SoundFormat format,
                      const std::function<void(std::string_view)>& put, int sampleRate = kWavSampleRate);

// The whole WAV file at once, for a short melody.
std::string melodyWav(std::span<const MelodyTone> tones, int sampleRate = kWavSampleRate);
