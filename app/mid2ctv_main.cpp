// SPDX-License-Identifier: GPL-3.0-or-later
// mid2ctv: makes .CTV scores from Standard MIDI Files.

#include <string>
#include <vector>

#include "import/mid2ctv_run.h"

int main(int argc, char** argv) {
    return runMid2ctv(std::vector<std::string>(argv + 1, argv + argc));
}
