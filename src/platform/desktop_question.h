#pragma once
// A question in a box of the desktop's own, where the host has one.

#include <string>
#include <vector>

// The number of the button chosen (the last one also answers Enter and
// Esc), or -1 when no such box can be shown.
int askDesktopQuestion(const std::string& text, const std::vector<std::string>& buttons);
