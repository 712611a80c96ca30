// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Standard MIDI Files written out by hand for the reader's tests: chunks
// from readable hex text, with their lengths worked out.

#include <cstdint>
#include <sstream>
#include <string>

inline std::string hex(const std::string& text) {
    std::istringstream in(text);
    std::string token;
    std::string bytes;
    while (in >> token)
        bytes += static_cast<char>(std::stoi(token, nullptr, 16));
    return bytes;
}

inline std::string bigEndian(uint32_t value, int bytes) {
    std::string out;
    for (int i = bytes - 1; i >= 0; --i)
        out += static_cast<char>((value >> (8 * i)) & 0xFF);
    return out;
}

inline std::string chunk(const std::string& type, const std::string& data) {
    return type + bigEndian(static_cast<uint32_t>(data.size()), 4) + data;
}

inline std::string headerChunk(int format, int tracks, int division) {
    return chunk("MThd", bigEndian(static_cast<uint32_t>(format), 2) + bigEndian(static_cast<uint32_t>(tracks), 2) +
                             bigEndian(static_cast<uint32_t>(division), 2));
}

// A track chunk of hex events; the end of track is added.
inline std::string trackChunk(const std::string& events) {
    return chunk("MTrk", hex(events + " 00 FF 2F 00"));
}

// A format 0 file of one track at 192 ticks a quarter.
inline std::string singleTrackFile(const std::string& events) {
    return headerChunk(0, 1, 192) + trackChunk(events);
}
