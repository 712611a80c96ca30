#pragma once
// All input of the editor as key strings (ui/keys.h): the keyboard first,
// then the mouse, whose movements arrive as arrow keys, the left button as
// Enter and the right button as Esc. Each poll first answers a request to
// end (core/close_question.h).

#include <string>

// A key or a mouse action, or empty when neither is waiting; never waits.
std::string pollInput();
// Polls until something arrives; never empty.
std::string waitKey();
// Discards everything that is waiting, including a held button's Enters.
void flushKeys();
