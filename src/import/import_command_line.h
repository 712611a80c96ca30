#pragma once
// The command line of mid2ctv:
//   mid2ctv [--track N] [--channel N] [-o OUT] FILE.mid...
//   mid2ctv --help | --version

#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <vector>

#include "import/import_score.h"

class ImportUsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct ImportCommandLine {
    bool help = false;
    bool version = false;
    ImportOptions import;
    std::optional<std::string> output;  // -o, only with one FILE
    std::vector<std::string> files;
};

// The words after the program's name. Throws ImportUsageError.
ImportCommandLine parseImportCommandLine(std::span<const std::string> words);

extern const char* const kImportUsage;
extern const char* const kImportVersion;
