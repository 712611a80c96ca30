// SPDX-License-Identifier: GPL-3.0-or-later
// ctv2xml: writes .CTV scores as MusicXML.

#include <string>
#include <vector>

#include "musicxml/ctv2xml_run.h"

int main(int argc, char** argv) {
    return runCtv2xml(std::vector<std::string>(argv + 1, argv + argc));
}
