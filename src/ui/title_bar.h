// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The full-width bar on text row 27 that names the open menu.

#include <string>

// Black on light grey, text from column 2; leaves the colour pair at (0, 7).
void showTitleBar(const std::string& text);
