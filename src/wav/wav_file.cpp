// SPDX-License-Identifier: GPL-3.0-or-later
#include "wav/wav_file.h"

namespace {

// Low byte first: 0x1234 is stored as 34 12. Bits above the lowest 16 are dropped.
void put16(std::string& bytes, uint32_t value) {
    bytes.push_back(static_cast<char>(value & 0xFF));
    bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
}

void put32(std::string& bytes, uint32_t value) {
    put16(bytes, value & 0xFFFF);
    put16(bytes, value >> 16);
}

constexpr uint32_t kChannels = 1;
constexpr uint32_t kBytesPerSample = 2;

}  // namespace

std::string wavHeader(uint64_t sampleCount, int sampleRate) {
    // The product is 64-bit and is cut to 32 here, so a count above kMaxWavSamples would give
    // wrong sizes.
    const auto dataBytes = static_cast<uint32_t>(sampleCount * kBytesPerSample);
    const auto rate = static_cast<uint32_t>(sampleRate);
    std::string bytes;
    bytes.reserve(44);
    bytes += "RIFF";
    // The RIFF size leaves out its own first 8 bytes: 44 - 8 = 36, plus the samples.
    put32(bytes, 36 + dataBytes);
    bytes += "WAVEfmt ";
    put32(bytes, 16);  // the size of the format chunk
    put16(bytes, 1);   // PCM
    put16(bytes, kChannels);
    put32(bytes, rate);
    put32(bytes, rate * kChannels * kBytesPerSample);  // bytes a second
    put16(bytes, kChannels * kBytesPerSample);         // bytes a frame
    put16(bytes, 16);                                  // bits a sample
    bytes += "data";
    put32(bytes, dataBytes);
    return bytes;
}

void appendWavSamples(std::string& bytes, std::span<const int16_t> samples) {
    size_t at = bytes.size();
    bytes.resize(at + samples.size() * kBytesPerSample);
    for (const int16_t sample : samples) {
        // Taken as unsigned, a negative sample shifts without its sign: -2 becomes 0xFFFE and is
        // stored as FE FF.
        const auto value = static_cast<uint16_t>(sample);
        bytes[at++] = static_cast<char>(value & 0xFF);
        bytes[at++] = static_cast<char>(value >> 8);
    }
}
