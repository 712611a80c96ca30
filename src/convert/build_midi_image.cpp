// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/build_midi_image.h"

#include <algorithm>
#include <stdexcept>
#include <utility>

#include "convert/encode_note.h"
#include "convert/encode_var_len.h"
#include "convert/midi_key.h"
#include "convert/midi_template.h"

namespace {

// Notes whose events are put together before they join the image.
constexpr std::size_t kNotesPerBatch = 256;

// The room that the events of most melodies fit in: both deltas of up to
// four bytes. Longer ones only make the image grow.
constexpr std::size_t kCommonNoteBytes = 2 * (4 + 3);

int hexDigit(char c) {
    return c <= '9' ? c - '0' : c - 'A' + 10;
}

}  // namespace

std::array<uint8_t, 3> tempoBytes(int16_t tempo) {
    const long microsecondsPerQuarter = 60'000'000L / tempo;
    return {static_cast<uint8_t>((microsecondsPerQuarter >> 16) & 0xFF),
            static_cast<uint8_t>((microsecondsPerQuarter >> 8) & 0xFF),
            static_cast<uint8_t>(microsecondsPerQuarter & 0xFF)};
}

MidiImageBuild startMidiImage(const std::string& name, int16_t tempo, std::size_t expectedNotes) {
    MidiImageBuild build;
    build.tempo = tempo;
    std::string& image = build.image;
    image.reserve(73 + name.size() + expectedNotes * kCommonNoteBytes + kVarLenOfEighthsBytes + 3);
    std::size_t tempoAt = 0;  // 1-based, 0 while not seen
    for (std::string_view token : midiTemplate) {
        if (token == "*")
            break;
        if (token == "##") {
            if (build.trackLengthAt == 0)
                build.trackLengthAt = image.size() + 1;
            image += '\0';
        } else if (token == "@@") {
            if (tempoAt == 0)
                tempoAt = image.size() + 1;
            image += '\0';
        } else if (token == "!3") {
            image += static_cast<char>(name.size());
            image += name;
        } else if (token == "!1") {
            image += static_cast<char>(creditText.size());
            image += creditText;
        } else {
            // Two upper-case hexadecimal digits.
            image += static_cast<char>(hexDigit(token[0]) * 16 + hexDigit(token[1]));
        }
    }

    const auto tempoField = tempoBytes(tempo);
    for (std::size_t i = 0; i < tempoField.size(); ++i)
        image[tempoAt - 1 + i] = static_cast<char>(tempoField[i]);
    return build;
}

std::size_t appendMidiNotes(MidiImageBuild& build, std::span<const Note> notes) {
    // The events of a batch go to the stack, where the record reader's buffer
    // has been, and join the image in one piece: room in the image itself
    // would be zero-filled before it is written.
    char events[kNotesPerBatch * kNoteEventBytes];
    for (std::size_t first = 0; first < notes.size(); first += kNotesPerBatch) {
        const std::size_t count = std::min(kNotesPerBatch, notes.size() - first);
        char* at = events;
        for (std::size_t k = 0; k < count; ++k) {
            const Note& note = notes[first + k];
            const int key = midiKey(note);  // 24 for a rest, which has no events
            if (key < 0 || key > 127) {
                build.image.append(events, static_cast<std::size_t>(at - events));
                return first + k;
            }
            at = putNoteEvents(at, note, key, build.tempo, build.pendingEighths);
        }
        build.image.append(events, static_cast<std::size_t>(at - events));
    }
    return notes.size();
}

std::string finishMidiImage(MidiImageBuild& build) {
    std::string& image = build.image;
    // The end of the track, after the gap and the rests left over.
    char end[kVarLenOfEighthsBytes + 3];
    char* at = putVarLenOfEighths(end, build.pendingEighths);
    *at++ = '\xFF';
    *at++ = '\x2F';
    *at++ = '\0';
    image.append(end, static_cast<std::size_t>(at - end));

    // All four bytes of the length, so a track beyond 65,535 bytes is still right.
    const std::size_t count = image.size() - (build.trackLengthAt + 3);
    for (int i = 0; i < 4; ++i)
        image[build.trackLengthAt - 1 + static_cast<std::size_t>(i)] =
            static_cast<char>((count >> (8 * (3 - i))) & 0xFF);
    return std::move(image);
}

std::string buildMidiImage(const std::string& name, int16_t tempo, std::span<const Note> notes) {
    MidiImageBuild build = startMidiImage(name, tempo, notes.size());
    if (appendMidiNotes(build, notes) != notes.size())
        throw std::invalid_argument("buildMidiImage: a MIDI key outside 0..127");
    return finishMidiImage(build);
}
