// SPDX-License-Identifier: GPL-3.0-or-later
// xml2ctv: makes .CTV scores from MusicXML files.

#include <string>
#include <vector>

#include "musicxml/xml2ctv_run.h"

int main(int argc, char** argv) {
    return runXml2ctv(std::vector<std::string>(argv + 1, argv + argc));
}
