// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A melody's tones rendered by the speaker's square wave into a WAV file's
// bytes, each tone on its exact samples.

#include <cstdint>
#include <span>
#include <string>

#include "wav/melody_tones.h"

inline constexpr int kWavSampleRate = 48000;

// The sample a time falls on, as the window host places its tones.
int64_t sampleAtSeconds(double seconds, int sampleRate);

// The whole file: from the first tone's start to the last one's end. Throws
// std::runtime_error when the sound is too long for a WAV file.
std::string melodyWav(std::span<const MelodyTone> tones, int sampleRate = kWavSampleRate);
