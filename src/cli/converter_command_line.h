// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The command line of a converter: -h/--help, --version, -o OUT, the
// program's own options, and several inputs converted in turn, each a DOS
// word or a host path. A program that had a DOS command line leaves its DOS
// form (nothing, "/?" anywhere, or one DOS word alone) to its command-tail
// rules, which it keeps exactly; a newer one takes "/?" as --help and a DOS
// word as any other input.

#include <functional>
#include <string>
#include <vector>

#include "cli/command_options.h"
#include "cli/named_file.h"

struct ConverterCommand {
    std::string program;              // "ctv2mid"
    std::string inputExtension;       // "ctv": a name given without it is completed with it
    std::vector<OptionSpec> options;  // the program's own, beside help, version and output
    DosNameRule dosName;
    bool oldCommandTail = true;       // the program had a DOS command line to keep
    std::string inputNoun = "score";  // what the messages call an input
};

struct OutputTarget {
    enum class Kind { Beside, HostPath, StandardOutput };
    Kind kind = Kind::Beside;
    std::string hostPath;  // for HostPath
};

struct ConversionJob {
    NamedFile input;
    OutputTarget output;
};

struct ConverterPlan {
    enum class Kind { DosForm, Help, Version, Convert };
    Kind kind = Kind::DosForm;
    std::vector<std::string> dosArguments;  // DosForm: what the command tail is made from
    ParsedArguments arguments;              // the options given, for the program's own
    std::vector<ConversionJob> jobs;        // Convert: in the order given
};

// Throws UsageError for an unknown option, no input, or -o with several.
// DosForm only when the command has an old command tail.
ConverterPlan planConversions(const ConverterCommand& command, const std::vector<std::string>& arguments);

// Runs the jobs in turn. A job's failure (PlatformFailure or another
// exception) is reported on stderr as "program: message" and the next job
// still runs. 0 when every job succeeded, 1 when any failed.
int convertEach(const std::string& program, const std::vector<ConversionJob>& jobs,
                const std::function<void(const ConversionJob&)>& convert);

// How a program converts a job, made from the options given; the maker
// throws UsageError for an option it cannot take.
using JobConverter = std::function<void(const ConversionJob&)>;
using JobConverterMaker = std::function<JobConverter(const ParsedArguments&)>;
// What a program with an old command tail does with its DOS form.
using DosFormRun = std::function<int(const std::vector<std::string>& dosArguments)>;

// A converter's whole command line: a wrong one reported (status 2), the
// help or the version printed, the DOS form run, or each job converted as
// convertEach does.
int runConverterCommand(const ConverterCommand& command, std::string_view help,
                        const std::vector<std::string>& arguments, const JobConverterMaker& makeConverter,
                        const DosFormRun& dosForm = {});

// The rule of DosNameRule for a newer converter: the word in capitals, blanks
// around it dropped, with
// "." and the extension added when its last component has none
// ("tunes\song" reads TUNES\SONG.CTV, "song.ctv" SONG.CTV).
std::string dosNameWithExtension(const std::string& word, std::string_view extension);
