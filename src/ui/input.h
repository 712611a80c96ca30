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
// Polls until a key or a click of the left (Enter) or right (Esc) button;
// mouse movements are let pass, and a button already down when the wait
// begins counts only once released and pressed again. For a message that
// must stay until the user answers it.
std::string waitKeyOrClick();
// Discards everything that is waiting, including a held button's Enters.
void flushKeys();
