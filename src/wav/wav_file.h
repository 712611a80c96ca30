// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The RIFF WAVE container for 16-bit mono PCM: a 44-byte header, then the
// samples little-endian.

#include <cstdint>
#include <span>
#include <string>

// The most samples one file can hold: its sizes are 32-bit.
inline constexpr uint64_t kMaxWavSamples = (0xFFFFFFFFull - 36) / 2;

// The header for sampleCount samples (at most kMaxWavSamples).
std::string wavHeader(uint64_t sampleCount, int sampleRate);
void appendWavSamples(std::string& bytes, std::span<const int16_t> samples);
