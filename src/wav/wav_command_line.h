#pragma once
// The command line of ctv2wav:
//   ctv2wav [-o OUT] FILE...
//   ctv2wav --help | --version

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

class WavUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct WavCommandLine {
    bool help = false;
    bool version = false;
    std::optional<std::string> output;  // -o, only with one FILE; "-" is the standard output
    std::vector<std::string> files;
};

// The words after the program's name. Throws WavUsageError.
WavCommandLine parseWavCommandLine(std::span<const std::string> words);

extern const char* const kWavUsage;
extern const char* const kWavVersion;
