// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The PC speaker as the programs rely on it: tones sound one after another;
// a call waits until the tone before it has finished, starts its own and
// returns at once; frequency 0 is silence; a length of 0 cuts off what
// sounds. Lengths are clock ticks of 1/18.2 second, fractions honoured.
// The wait gives way to the user: Esc ends a tone with more than a second
// still to sound, and a request to end lets the program on to answer it.

inline constexpr double kClockTicksPerSecond = 18.2;

void speakerTone(int frequencyHz, float lengthTicks);
// The console beep, on the same speaker; it does not wait.
void speakerBeep();
// Forgets the tone in progress (start-up, tests).
void resetSpeaker();
// When the last requested tone ends, on the host clock.
double speakerBusyUntil();
