#pragma once
// The converter's run: the usage text, or the score NAME.CTV read and its
// MIDI file NAME.MID written whole.

// Reads the command tail. Returns after a conversion or the usage text
// (status 0); refuses a score it cannot convert with a message on stderr and
// endProgram(1); platform failures propagate as PlatformFailure. Nothing is
// written unless the whole MIDI file was built.
void runConverter();
