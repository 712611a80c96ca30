// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's one text field: digits, upper-case letters, ":" and "\".

#include <string>

// Edits text in place at the text cursor, in the current colour pair, over
// maxLength + 1 cells. Enter keeps the edited text; Esc empties it.
void lineInput(std::string& text, int maxLength);
