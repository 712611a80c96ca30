// SPDX-License-Identifier: GPL-3.0-or-later
#include "wav/flac_file.h"

#include <FLAC/stream_encoder.h>

#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// libFLAC's default: a good size for little work.
constexpr unsigned kCompressionLevel = 5;

// The class keeps its encoder as void*, so its header needs no libFLAC include; the cast back is
// made here.
FLAC__StreamEncoder* encoderOf(void* encoder) {
    return static_cast<FLAC__StreamEncoder*>(encoder);
}

}  // namespace

// libFLAC takes a plain function, so this static one gets the writer back from the client pointer
// and turns deliver's result into a status. As a friend it can reach the private deliver.
struct FlacCallbacks {
    static FLAC__StreamEncoderWriteStatus write(const FLAC__StreamEncoder* /*encoder*/, const FLAC__byte bytes[],
                                                size_t count, uint32_t /*samples*/, uint32_t /*frame*/, void* self) {
        return static_cast<FlacWriter*>(self)->deliver(bytes, count) ? FLAC__STREAM_ENCODER_WRITE_STATUS_OK
                                                                     : FLAC__STREAM_ENCODER_WRITE_STATUS_FATAL_ERROR;
    }
};

FlacWriter::FlacWriter(uint64_t sampleCount, int sampleRate, std::function<void(std::string_view)> put)
    : encoder_(FLAC__stream_encoder_new()), put_(std::move(put)) {
    if (encoder_ == nullptr) {
        throw std::runtime_error("the FLAC encoder could not start");
    }
    FLAC__StreamEncoder* encoder = encoderOf(encoder_);
    // The settings must come before the stream is initialised, as libFLAC refuses them afterwards.
    // The chain stops at the first refusal.
    const bool set = FLAC__stream_encoder_set_channels(encoder, 1) &&
                     FLAC__stream_encoder_set_bits_per_sample(encoder, 16) &&
                     FLAC__stream_encoder_set_sample_rate(encoder, static_cast<uint32_t>(sampleRate)) &&
                     FLAC__stream_encoder_set_compression_level(encoder, kCompressionLevel) &&
                     FLAC__stream_encoder_set_total_samples_estimate(encoder, sampleCount);
    if (!set) {
        // The destructor does not run when a constructor throws, so the encoder must be freed by
        // hand on each failing path.
        FLAC__stream_encoder_delete(encoder);
        throw std::runtime_error("the FLAC encoder refused the stream's format");
    }
    // No seek: the output may be a pipe, so the header is final as written.
    const FLAC__StreamEncoderInitStatus status =
        FLAC__stream_encoder_init_stream(encoder, &FlacCallbacks::write, nullptr, nullptr, nullptr, this);
    // Initialising already sends header bytes through put, so the failure may be put's own; that
    // exception is preferred to libFLAC's status. The encoder holds this object's address from
    // here on, so the writer must stay where it is.
    if (status != FLAC__STREAM_ENCODER_INIT_STATUS_OK) {
        FLAC__stream_encoder_delete(encoder);
        if (putFailure_) {
            std::rethrow_exception(putFailure_);
        }
        throw std::runtime_error(std::string("the FLAC encoder could not start: ") +
                                 FLAC__StreamEncoderInitStatusString[status]);
    }
}

FlacWriter::~FlacWriter() {
    // After a failure the encoder is abandoned; finish would write again.
    FLAC__stream_encoder_delete(encoderOf(encoder_));
}

bool FlacWriter::deliver(const unsigned char* bytes, size_t count) {
    // An exception must not pass through libFLAC: it is kept and raised
    // again once the encoder has returned.
    try {
        put_(std::string_view(reinterpret_cast<const char*>(bytes), count));
        return true;
    } catch (...) {
        putFailure_ = std::current_exception();
        // False becomes a fatal status, which makes the encoder stop and return to check.
        return false;
    }
}

void FlacWriter::check(bool ok, const char* step) {
    // Looked at first, because the encoder reports a failed put only as a general error. The
    // exception is kept, so later calls raise it again.
    if (putFailure_) {
        std::rethrow_exception(putFailure_);
    }
    if (!ok) {
        const FLAC__StreamEncoderState state = FLAC__stream_encoder_get_state(encoderOf(encoder_));
        throw std::runtime_error(std::string("the FLAC encoder failed ") + step + ": " +
                                 FLAC__StreamEncoderStateString[state]);
    }
}

void FlacWriter::write(std::span<const int16_t> samples) {
    // libFLAC takes 32-bit samples whatever the stream's sample size, so they are widened into a
    // copy.
    std::vector<FLAC__int32> wide(samples.begin(), samples.end());
    // The encoder expects one pointer per channel, here a list of one. The temporary list lives
    // until the whole statement ends, which covers the call.
    check(FLAC__stream_encoder_process(encoderOf(encoder_), std::vector<const FLAC__int32*>{wide.data()}.data(),
                                       static_cast<uint32_t>(wide.size())),
          "encoding");
}

void FlacWriter::finish() {
    // Call it once after the last write: samples still waiting for a full block are encoded only
    // here, and the destructor does not report a failure.
    check(FLAC__stream_encoder_finish(encoderOf(encoder_)), "closing the stream");
}
