// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The tempo box of the command "Tempo".

#include <cstdint>
#include <string>

// Asks for a tempo until the field is emptied or holds one from 30 to 250,
// and sets tempo to it. Leaves modified and the header alone.
void tempoDialog();

// The whole number a field's text reads as: its leading digits (0 without
// any), times 10 to the power of the digits after a directly following E or
// D. Saturates instead of overflowing, so "9E9" is merely out of range.
int64_t tempoTextValue(const std::string& text);
