#include "convert/midi_ticks.h"

double midiTicks(const Note& note) {
    double ticks;
    switch (note.value) {
        case 1:
            ticks = 1536;
            break;
        case 2:
            ticks = 768;
            break;
        case 3:
            ticks = 384;
            break;
        case 4:
            ticks = 192;
            break;
        case 5:
            ticks = 96;
            break;
        case 6:
            ticks = 48;
            break;
        case 7:
            ticks = 24;
            break;
        case 8:
            ticks = 12;
            break;
        case 9:
            ticks = 6;
            break;
        default:
            ticks = 0;
            break;
    }
    if (note.dots == 1)
        ticks = ticks + ticks / 2;
    if (note.dots == 2)
        ticks = ticks + ticks / 2 + ticks / 4;
    return ticks;
}
