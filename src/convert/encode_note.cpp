#include "convert/encode_note.h"

#include "convert/encode_var_len.h"
#include "convert/midi_key.h"
#include "convert/midi_ticks.h"

namespace {

constexpr char kNoteOn = '\x90';
constexpr char kNoteOff = '\x80';
constexpr char kVelocity = 0x40;

}  // namespace

std::string encodeNote(const Note& note, int16_t tempo, double& pendingDelta) {
    if (note.rest != 0) {
        pendingDelta += midiTicks(note);
        return {};
    }
    // The caller has refused keys outside 0..127.
    const char key = static_cast<char>(midiKey(note));
    std::string bytes = encodeVarLen(pendingDelta);
    bytes += {kNoteOn, key, kVelocity};

    const double length = midiTicks(note);
    double sound = length - tempo / 8.0;
    if (!(sound > tempo / 4.0))
        sound = length;
    bytes += encodeVarLen(sound);
    bytes += {kNoteOff, key, kVelocity};
    pendingDelta = length - sound;
    return bytes;
}
