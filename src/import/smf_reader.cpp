// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/smf_reader.h"

namespace {

// The high nibble picks the first digit and the low nibble the second.
std::string hexByte(uint8_t byte) {
    constexpr char kDigits[] = "0123456789ABCDEF";
    return std::string("0x") + kDigits[byte >> 4] + kDigits[byte & 0x0F];
}

// A chunk's four-letter type for a message, in hex when it is not letters.
std::string chunkName(std::string_view type) {
    // One character outside A-Z, a-z and 0-9 puts all four in hex, so a damaged type cannot put
    // control bytes into the message. The type must have four bytes.
    for (const char c : type) {
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return hexByte(static_cast<uint8_t>(type[0])) + " " + hexByte(static_cast<uint8_t>(type[1])) + " " +
                   hexByte(static_cast<uint8_t>(type[2])) + " " + hexByte(static_cast<uint8_t>(type[3]));
    }
    return std::string(type);
}

// Most significant byte first: 01 E0 gives 1 * 256 + 224 = 480. Nothing is checked here, so the
// caller must know that `count` bytes (at most 4) lie at `at`. The cast to uint8_t keeps bytes
// from 0x80 up from being sign-extended.
uint32_t bigEndian(std::string_view bytes, std::size_t at, int count) {
    uint32_t value = 0;
    for (int i = 0; i < count; ++i)
        value = (value << 8) | static_cast<uint8_t>(bytes[at + static_cast<std::size_t>(i)]);
    return value;
}

// Reads one track chunk's data; offsets in messages are from the file's start.
class TrackReader {
public:
    // The event count is the caller's, held by reference, so the limit covers all tracks together.
    TrackReader(std::string_view data, std::size_t fileOffset, int trackNumber, std::size_t& eventCount)
        : data_(data), fileOffset_(fileOffset), track_(trackNumber), eventCount_(eventCount) {}

    // Each pass of the loop reads one event: delta time, status (given or running), then what that
    // status calls for. Events that are not kept must still be consumed to their last byte,
    // because the next delta time begins there.
    MidiTrack read() {
        MidiTrack track;
        // 64 bits, since 500000 deltas of up to 2^28 - 1 ticks far exceed 32.
        int64_t tick = 0;
        uint8_t running = 0;  // the last channel status, 0 when none is in force
        while (at_ < data_.size()) {
            const std::size_t eventStart = at_;
            tick += variableLength();
            if (++eventCount_ > kMaxMidiEvents)
                fail(eventStart, "more than " + std::to_string(kMaxMidiEvents) + " events; the file is refused");
            uint8_t status = byte();
            if (status < 0x80) {
                if (running == 0)
                    fail(eventStart, "a data byte (" + hexByte(status) + ") with no status byte before it");
                // Stepping back lets dataByte read it again: after 90 3C 40, the bytes 00 3E 40
                // are a second 0x90 event with key 3E.
                --at_;  // running status: the byte was the first data byte
                status = running;
            }
            if (status == 0xFF) {
                running = 0;  // meta events cancel running status
                const uint8_t type = byte();
                const uint32_t length = variableLength();
                // The body is taken before the type is looked at, so meta events of other types
                // are passed over by their length.
                const std::string_view body = take(length, eventStart);
                // Whatever follows in the chunk is ignored; readMidiFile moves on by the chunk's
                // length, not by how far this got.
                if (type == 0x2F) {
                    track.endTick = tick;
                    return track;
                }
                if (type == 0x51 || type == 0x59)
                    track.events.push_back(MidiEvent{tick, 0xFF, type, 0, std::string(body)});
            } else if (status == 0xF0 || status == 0xF7) {
                running = 0;  // so do system exclusive events
                take(variableLength(), eventStart);
            } else if (status >= 0xF1) {
                // F1 to F6 and F8 to FE end up here.
                fail(eventStart, "status byte " + hexByte(status) + " does not belong in a MIDI file");
            } else {
                running = status;
                const uint8_t kind = status & 0xF0;
                const uint8_t first = dataByte(eventStart);
                // Program change and channel pressure carry one data byte; reading a second would
                // swallow the next delta time.
                const uint8_t second = (kind == 0xC0 || kind == 0xD0) ? 0 : dataByte(eventStart);
                // A note-on of velocity 0 is stored as it stands, not turned into a note-off.
                if (kind == 0x80 || kind == 0x90)
                    track.events.push_back(MidiEvent{tick, status, first, second, {}});
            }
            // Events that are not stored move the end too, so it can lie after the last stored
            // one.
            track.endTick = tick;
        }
        return track;  // a track without its end event ends where its chunk does
    }

private:
    [[noreturn]] void fail(std::size_t at, const std::string& what) const {
        throw MidiReadError("track " + std::to_string(track_) + ", byte " + std::to_string(fileOffset_ + at) + ": " +
                            what);
    }

    uint8_t byte() {
        if (at_ >= data_.size())
            fail(at_, "the event runs past the end of its track chunk");
        return static_cast<uint8_t>(data_[at_++]);
    }

    uint8_t dataByte(std::size_t eventStart) {
        const uint8_t value = byte();
        if (value >= 0x80)
            fail(eventStart, "data byte " + hexByte(value) + " has its top bit set");
        return value;
    }

    // At most four bytes, seven bits each, the top bit set on all but the last.
    uint32_t variableLength() {
        // 81 48 gives 1 * 128 + 72 = 200; the largest value is 0x0FFFFFFF.
        const std::size_t start = at_;
        uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            const uint8_t next = byte();
            value = (value << 7) | (next & 0x7Fu);
            if ((next & 0x80) == 0)
                return value;
        }
        fail(start, "a variable-length number longer than four bytes");
    }

    std::string_view take(uint32_t length, std::size_t eventStart) {
        // at_ never passes the size, so the subtraction cannot wrap, and no sum with a huge length
        // is formed.
        if (length > data_.size() - at_)
            fail(eventStart, "an event of " + std::to_string(length) + " bytes runs past the end of its track chunk");
        const std::string_view body = data_.substr(at_, length);
        at_ += length;
        return body;
    }

    // A view of the caller's bytes; what read() keeps of them is copied into the events.
    std::string_view data_;
    std::size_t fileOffset_;
    int track_;
    std::size_t& eventCount_;
    std::size_t at_ = 0;
};

}  // namespace

MidiFile readMidiFile(std::string_view bytes) {
    // 14 is the 8-byte chunk head plus 6 bytes of data, which keeps the fixed offsets below in
    // range.
    if (bytes.size() < 14 || bytes.substr(0, 4) != "MThd")
        throw MidiReadError("not a Standard MIDI File (it does not begin with an MThd chunk)");
    const uint32_t headerLength = bigEndian(bytes, 4, 4);
    if (headerLength < 6)
        throw MidiReadError("the MThd chunk claims " + std::to_string(headerLength) + " bytes, fewer than its 6");
    if (headerLength > bytes.size() - 8)
        throw MidiReadError("the MThd chunk claims " + std::to_string(headerLength) + " bytes, but only " +
                            std::to_string(bytes.size() - 8) + " follow");
    MidiFile file;
    file.format = static_cast<int>(bigEndian(bytes, 8, 2));
    file.announcedTracks = static_cast<int>(bigEndian(bytes, 10, 2));
    file.division = static_cast<uint16_t>(bigEndian(bytes, 12, 2));
    if (file.format == 2)
        throw MidiReadError("format 2 (independent sequences) is not read; only formats 0 and 1");
    if (file.format > 2)
        throw MidiReadError("unknown format " + std::to_string(file.format));
    if (file.announcedTracks == 0)
        throw MidiReadError("the header announces no track");
    if (file.division == 0)
        throw MidiReadError("a division of 0 ticks per quarter note");
    if (file.division & 0x8000) {
        // The high byte is the frame rate negated in two's complement: 0xE7 is -25, so 25 frames.
        const int frames = -static_cast<int8_t>(file.division >> 8);
        if (frames != 24 && frames != 25 && frames != 29 && frames != 30)
            throw MidiReadError("an SMPTE division of " + std::to_string(frames) + " frames a second");
        if ((file.division & 0xFF) == 0)
            throw MidiReadError("an SMPTE division of 0 ticks a frame");
    }

    std::size_t eventCount = 0;
    // A header longer than 6 bytes is accepted and its extra bytes skipped.
    std::size_t at = 8 + headerLength;
    // Only MTrk chunks count towards the announced number. Each pass moves at least 8 bytes on, so
    // the loop ends; bytes after the last announced track are not looked at.
    while (static_cast<int>(file.tracks.size()) < file.announcedTracks) {
        if (bytes.size() - at < 8)
            throw MidiReadError("the header announces " + std::to_string(file.announcedTracks) +
                                " tracks, but the file ends after " + std::to_string(file.tracks.size()));
        const std::string_view type = bytes.substr(at, 4);
        const uint32_t length = bigEndian(bytes, at + 4, 4);
        // Keeps `at` within the file after the step below, which the unsigned subtractions here
        // and above rely on.
        if (length > bytes.size() - at - 8)
            throw MidiReadError("byte " + std::to_string(at) + ": the " + chunkName(type) + " chunk claims " +
                                std::to_string(length) + " bytes, but only " + std::to_string(bytes.size() - at - 8) +
                                " follow");
        const std::string_view data = bytes.substr(at + 8, length);
        if (type == "MTrk") {
            TrackReader reader(data, at + 8, static_cast<int>(file.tracks.size()) + 1, eventCount);
            file.tracks.push_back(reader.read());
        }
        at += 8 + length;
    }
    return file;
}
