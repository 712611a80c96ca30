// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/midi_template.h"

const std::array<std::string_view, 57> midiTemplate = {
    // MThd, length 6, format 0, one track, 192 ticks per quarter; MTrk
    "4D", "54", "68", "64", "00", "00", "00", "06", "00", "00", "00", "01", "00", "C0", "4D", "54",
    // track length; time signature 4/4, 24 clocks per click, 8 32nds per quarter
    "72", "6B", "##", "##", "##", "##", "00", "FF", "58", "04", "04", "02", "18", "08",
    // track name; text event
    "00", "FF", "03", "!3", "00", "FF", "01", "!1",
    // tempo; key signature C major
    "00", "FF", "51", "03", "@@", "@@", "@@", "00", "FF", "59", "02", "00", "00",
    // MIDI port 0
    "00", "FF", "21", "01", "00", "*"};
