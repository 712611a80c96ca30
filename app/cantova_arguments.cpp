// SPDX-License-Identifier: GPL-3.0-or-later
#include "cantova_arguments.h"

#include "cli/command_options.h"
#include "cli/program_texts.h"

namespace {

const char* const kHelp =
    "Usage: cantova [OPTION]... [FILE]\n"
    "Edit a melody and save it as a .CTV score file, in a window.\n"
    "\n"
    "With FILE the editor starts in FILE's directory with FILE loaded, as\n"
    "\"Caricamento\" would load it; a FILE that does not exist yet starts an empty\n"
    "melody that \"Salvataggio\" saves under that name. FILE is a path\n"
    "(./frere.ctv, ~/tunes/frere, \"My Song.ctv\"; the .ctv may be left out) or a\n"
    "name in DOS form (FRERE, TUNES\\FRERE: quote a \"\\\" for the shell).\n"
    "\n"
    "      --no-mouse  start as if no mouse were there: moving it does nothing\n"
    "  -h, --help      print this help and exit\n"
    "      --version   print the version and exit\n";

// readCantovaArguments looks options up by these long names, so a rename here must be made there
// and in kHelp too. Only help has a short letter; 0 stands for none.
const OptionSpec kOptions[] = {
    {"help", 'h', false},
    {"version", 0, false},
    {"no-mouse", 0, false},
};

}  // namespace

// Writes to into only past the help and version exits, so its contents count only after nullopt. A
// wrong command line outranks help: --help with two files gives the usage error.
std::optional<int> readCantovaArguments(const std::vector<std::string>& arguments, CantovaArguments& into) {
    ParsedArguments parsed;
    try {
        parsed = parseArguments("cantova", arguments, kOptions);
        // Thrown inside the try so that it is reported like a parsing error; two files give "one
        // FILE at most, and 2 are given".
        if (parsed.operands.size() > 1) {
            throw UsageError("one FILE at most, and " + std::to_string(parsed.operands.size()) + " are given");
        }
    } catch (const UsageError& error) {
        return reportUsageError("cantova", error.what());
    }
    if (parsed.has("help")) {
        return printProgramText("cantova", kHelp);
    }
    if (parsed.has("version")) {
        return printProgramText("cantova", versionText("cantova"));
    }
    into.mouse = !parsed.has("no-mouse");
    if (!parsed.operands.empty()) {
        into.start = startScoreFor(parsed.operands[0]);
    }
    return std::nullopt;
}
