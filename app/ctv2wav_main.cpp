// ctv2wav: writes .CTV scores as the sound the editor makes playing them.

#include <iostream>
#include <string>
#include <vector>

#include "wav/ctv2wav_run.h"

int main(int argc, char** argv) {
    // The WAV may go to the standard output: its bytes as they are.
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> words(argv + 1, argv + argc);
    return runCtv2wav(words, std::cout, std::cerr);
}
