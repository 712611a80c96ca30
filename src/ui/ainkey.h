// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Unit AINKEY: one poll of the keyboard through DOS direct console input.

#include <string>

// The waiting key string, or empty when nothing is waiting; never waits.
std::string pollKey();
