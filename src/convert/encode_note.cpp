// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/encode_note.h"

#include <stdexcept>

#include "convert/midi_key.h"
#include "convert/midi_ticks.h"

namespace {

// The low four bits of a MIDI status byte hold the channel counted from 0, so 0 here and in
// kNoteOff is channel 1.
constexpr char kNoteOn = '\x90';
constexpr char kNoteOff = '\x80';
constexpr char kVelocity = 0x40;

}  // namespace

char* putNoteEvents(char* at, const Note& note, int key, int16_t tempo, int64_t& pendingEighths) {
    const int64_t length = midiTickEighths(note);
    // Rests in a row add up in pendingEighths until the next sounding note, or the end of the
    // track, writes them as its delta.
    if (note.rest != 0) {
        pendingEighths += length;
        return at;
    }
    const auto keyByte = static_cast<char>(key);
    // The gap of tempo / 8 ticks is tempo eighths; what is left must be
    // longer than tempo / 4 ticks.
    const int64_t shortened = length - tempo;
    // At tempo 120 a length of 1536 eighths leaves 1416, more than 240, so the note sounds 1416
    // and owes 120. A length of 360 leaves exactly 240, which is not longer, and sounds in full.
    const int64_t sound = shortened > 2 * int64_t{tempo} ? shortened : length;
    at = putVarLenOfEighths(at, pendingEighths);
    *at++ = kNoteOn;
    *at++ = keyByte;
    *at++ = kVelocity;
    at = putVarLenOfEighths(at, sound);
    *at++ = kNoteOff;
    *at++ = keyByte;
    *at++ = kVelocity;
    // Set, not added to: the ticks owed before went out ahead of the Note On. Sound and gap
    // together always make up the full length, so later notes do not drift.
    pendingEighths = length - sound;
    return at;
}

std::string encodeNote(const Note& note, int16_t tempo, double& pendingDelta) {
    // Far more ticks than 4,000 breves with two dots still fit.
    if (!(pendingDelta >= 0 && pendingDelta < 0x1p59))
        throw std::invalid_argument("encodeNote: the ticks owed are out of range");
    // The range test above keeps the product below 2^62, which fits in int64_t, and being negated
    // it refuses NaN as well.
    int64_t eighths = static_cast<int64_t>(pendingDelta * 8);
    // Multiplying by 8 is exact in a double, so only a true fraction differs: 1.125 ticks gives 9
    // and passes, 0.3 gives 2.4 against 2 and is refused.
    if (static_cast<double>(eighths) != pendingDelta * 8)
        throw std::invalid_argument("encodeNote: the ticks owed are no whole number of eighths");
    char bytes[kNoteEventBytes];
    const char* end = putNoteEvents(bytes, note, midiKey(note), tempo, eighths);
    pendingDelta = static_cast<double>(eighths) / 8;
    return std::string(bytes, static_cast<std::size_t>(end - bytes));
}
