// mid2ctv: makes .CTV scores from Standard MIDI Files.

#include <iostream>
#include <string>
#include <vector>

#include "import/mid2ctv_run.h"

int main(int argc, char** argv) {
    const std::vector<std::string> words(argv + 1, argv + argc);
    return runMid2ctv(words, std::cout, std::cerr);
}
