// ctv2xml: writes .CTV scores as MusicXML.

#include <iostream>
#include <string>
#include <vector>

#include "musicxml/ctv2xml_run.h"

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    return runCtv2xml(words, std::cout, std::cerr);
}
