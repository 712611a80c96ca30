// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The converter's run: the usage text, or the score NAME.CTV read and its
// MIDI file NAME.MID written whole; and the same for one score of an
// ordinary command line, named by a host path or in DOS form.

#include <stdexcept>
#include <string>

#include "cli/converter_command_line.h"
#include "convert/midi_signatures.h"

// Reads the command tail. Returns after a conversion or the usage text
// (status 0); a score it cannot convert or a file it cannot read or write
// ends it with "ctv2mid: NAME: reason" on stderr and endProgram(1), NAME the
// score as the user gave it (givenName; the word of the command tail
// without one). Nothing is written unless the whole MIDI file was built.
void runConverter(const std::string& givenName = {});

// A score that makes no sound MIDI file; the message names it and says why.
class ScoreRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Converts the score of one job with the signatures given: a DOS word by the
// command-tail rules (word 1, cut before its first "."; the MIDI file beside
// it as runConverter names it), a host path as it is (the MIDI file beside it
// under its own name with the extension .mid, the track named after it).
// Standard input or a FIFO named as given is read as a stream, its MIDI
// file going to standard output without -o and its track named by nothing.
// Raises std::runtime_error ("NAME: reason"); nothing is written unless the
// whole MIDI file was built.
void convertJob(const ConversionJob& job, const MidiSignatures& signatures);

// The DOS name a word of the command line reads: "song" reads SONG.CTV,
// "my-song" MY.CTV.
std::string dosScoreName(const std::string& word);
