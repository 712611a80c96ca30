#include "convert/encode_note.h"

#include "convert/encode_var_len.h"
#include "convert/midi_key.h"
#include "convert/midi_ticks.h"

namespace {

constexpr char kNoteOn = '\x90';
constexpr char kNoteOff = '\x80';
constexpr char kVelocity = 0x40;

}  // namespace

void appendNoteEvents(std::string& out, const Note& note, int16_t tempo, double& pendingDelta) {
    const double length = midiTicks(note);
    if (note.rest != 0) {
        pendingDelta += length;
        return;
    }
    // The caller has refused keys outside 0..127.
    const char key = static_cast<char>(midiKey(note));
    appendVarLen(out, pendingDelta);
    out += {kNoteOn, key, kVelocity};

    double sound = length - tempo / 8.0;
    if (!(sound > tempo / 4.0))
        sound = length;
    appendVarLen(out, sound);
    out += {kNoteOff, key, kVelocity};
    pendingDelta = length - sound;
}

std::string encodeNote(const Note& note, int16_t tempo, double& pendingDelta) {
    std::string bytes;
    appendNoteEvents(bytes, note, tempo, pendingDelta);
    return bytes;
}
