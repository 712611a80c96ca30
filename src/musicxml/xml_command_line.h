#pragma once
// The command line of ctv2xml:
//   ctv2xml [--time N/D] [--key K] [-o OUT] FILE...
//   ctv2xml --help | --version

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "musicxml/measure_layout.h"

class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct XmlCommandLine {
    bool help = false;
    bool version = false;
    LayoutOptions layout;
    std::optional<std::string> output;  // -o, only with one FILE
    std::vector<std::string> files;
};

// The words after the program's name. Throws UsageError.
XmlCommandLine parseXmlCommandLine(std::span<const std::string> words);

extern const char* const kXmlUsage;
extern const char* const kXmlVersion;
