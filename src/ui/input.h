// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// All input of the editor as key strings (ui/keys.h): the keyboard first,
// then the mouse, whose movements arrive as arrow keys, the left button as
// Enter and the right button as Esc. Each poll first answers a request to
// end, through the handler the program installs.

#include <string>

// What each poll calls first to answer a request to end (the window closed,
// a signal); none at start.
void setEndRequestHandler(void (*handler)());
// What each poll calls last, with idle true when it found nothing (the
// editor waits for the user): work kept off the path from a key to its
// frame. None at start.
void setRestHandler(void (*handler)(bool idle));

// A key or a mouse action, or empty when neither is waiting; never waits.
std::string pollInput();
// Polls until something arrives; never empty.
std::string waitKey();
// Polls until a key or a click of the left (Enter) or right (Esc) button;
// mouse movements are let pass, and a button already down when the wait
// begins neither counts nor repeats: only a new press does. For a message
// that must stay until the user answers it.
std::string waitKeyOrClick();
// Discards everything that is waiting: typed keys, clicks, movements.
void flushKeys();
