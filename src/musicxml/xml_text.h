// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Text for XML character data and attribute values.

#include <string>
#include <string_view>

// Escapes the five special characters and replaces the control characters
// XML 1.0 forbids with "?". Bytes that do not form UTF-8 are taken as
// Latin-1, so any file name gives well-formed XML.
std::string xmlText(std::string_view text);
