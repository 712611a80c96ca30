// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Key scripts for the headless editor, one token at a time: esc enter up down
// left right pgup pgdn home end ins del bs space tab, key:C (one character),
// ctrl:L and ctrl+shift:L (Ctrl with a letter a..z, as the hosts give it),
// text:ABC (characters), wait:SECONDS (the next token comes at that time on
// the virtual clock), mouse:DX,DY (a motion), click (the left button) and
// hold:READS (the left button held while the driver is read that often).

#include <string>

#include "host/headless/headless_host.h"

// Adds the token to the host's script; false for a token it does not know.
bool addScriptToken(HeadlessHost& host, const std::string& token);
