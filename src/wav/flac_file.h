// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// 16-bit mono samples encoded as a FLAC stream by libFLAC while they come,
// the bytes handed on as the encoder makes them. The stream's header gives
// the number of samples; it carries no MD5 signature, which only a file the
// encoder could go back into would get.

#include <cstdint>
#include <exception>
#include <functional>
#include <span>
#include <string_view>

class FlacWriter {
public:
    // Writes the stream's header through put at once. Throws
    // std::runtime_error when the encoder cannot start.
    FlacWriter(uint64_t sampleCount, int sampleRate, std::function<void(std::string_view)> put);
    ~FlacWriter();
    FlacWriter(const FlacWriter&) = delete;
    FlacWriter& operator=(const FlacWriter&) = delete;

    void write(std::span<const int16_t> samples);
    // The last frame. A failure of put, here or in write, comes out of the
    // call that made the bytes.
    void finish();

private:
    friend struct FlacCallbacks;
    bool deliver(const unsigned char* bytes, size_t count);
    void check(bool ok, const char* step);

    void* encoder_;  // the libFLAC encoder
    std::function<void(std::string_view)> put_;
    std::exception_ptr putFailure_;
};
