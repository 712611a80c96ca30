#include "convert/midi_ticks.h"

namespace {

// Ticks by value class, 1 (breve) .. 9 (128th); 192 is a quarter note.
constexpr double kTicksByValue[10] = {0, 1536, 768, 384, 192, 96, 48, 24, 12, 6};

}  // namespace

double midiTicks(const Note& note) {
    double ticks = (note.value >= 1 && note.value <= 9) ? kTicksByValue[note.value] : 0;
    if (note.dots == 1)
        ticks = ticks + ticks / 2;
    if (note.dots == 2)
        ticks = ticks + ticks / 2 + ticks / 4;
    return ticks;
}
