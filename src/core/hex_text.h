#pragma once
// Unit ACHAR2HE: "&H" followed by hexadecimal digit pairs, to bytes.

#include <string>

std::string hexTextToBytes(const std::string& text);
