// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Unit ACHAR2HE: "&H" followed by hexadecimal digit pairs, to bytes.

#include <string>

std::string hexTextToBytes(const std::string& text);
