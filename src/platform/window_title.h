// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The title of the program's window. The program names a source of the
// title; the tiny PC reads it at each console poll, so a change shows by the
// next wait for input, and tells the host when it differs from the last.

#include <functional>
#include <string>

// UTF-8 text without control characters. An empty source (the default) leaves the title alone.
void setWindowTitleSource(std::function<std::string()> source);

// Reads the source and tells the host (Host::titleChanged) when the title
// changed since it last heard.
void pollWindowTitle();

// The title the host last heard of; empty before the first.
const std::string& shownWindowTitle();
