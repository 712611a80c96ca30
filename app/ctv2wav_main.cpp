// SPDX-License-Identifier: GPL-3.0-or-later
// ctv2wav: writes .CTV scores as the sound the editor makes playing them.

#include <string>
#include <vector>

#include "wav/ctv2wav_run.h"

int main(int argc, char** argv) {
    return runCtv2wav(std::vector<std::string>(argv + 1, argv + argc));
}
