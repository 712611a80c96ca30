// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A question of the editor's own, in the picture like its other dialogs: a
// frame with the question's lines and its answers as a little menu, each
// answered by its key, by Enter on the highlighted one (Up and Down move),
// and by the mouse (a left click is Enter, a right click Esc). The picture
// under it comes back once it is answered.

#include <string>
#include <vector>

struct QuestionAnswer {
    std::string key;    // an upper-case letter, or kKeyEsc
    std::string label;  // shown after the key's name
};

// The index of the answer given. Esc gives the answer whose key is Esc, or
// else escAnswer; Enter the highlighted one, first the one at highlighted.
int askQuestion(const std::vector<std::string>& lines, const std::vector<QuestionAnswer>& answers, int highlighted,
                int escAnswer);
