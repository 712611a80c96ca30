// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/converter_command_line.h"

#include <algorithm>
#include <cstdio>
#include <exception>

#include "cli/program_texts.h"
#include "platform/ascii_case.h"
#include "platform/command_tail.h"

namespace {

// Turns a converter's words into a plan and carries the plan out. planConversions sorts the
// arguments into one of four kinds; a plan starts as DosForm, so a return that leaves its kind
// alone means the old command line, with its words in dosArguments. runConverterCommand then gets
// the job converter from the maker and acts on the kind. Convert alone goes on to convertEach,
// which runs the jobs in turn and makes an exit status of their failures.
const OptionSpec kCommonOptions[] = {
    {"help", 'h', false},
    {"version", 0, false},
    {"output", 'o', true},
};

// Finds "/?" inside a longer word too, so "SONG/?" counts, while the check for newer commands in
// planConversions wants an operand that is exactly "/?".
bool holdsHelpQuery(const std::vector<std::string>& arguments) {
    for (const std::string& argument : arguments) {
        if (argument.find("/?") != std::string::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

ConverterPlan planConversions(const ConverterCommand& command, const std::vector<std::string>& arguments) {
    ConverterPlan plan;
    // Decided before parseArguments runs, so getopt_long cannot refuse a line that belongs to the
    // command-tail rules.
    if (command.oldCommandTail && (commandTailFrom(arguments).empty() || holdsHelpQuery(arguments))) {
        plan.dosArguments = arguments;
        return plan;
    }
    std::vector<OptionSpec> specs(std::begin(kCommonOptions), std::end(kCommonOptions));
    specs.insert(specs.end(), command.options.begin(), command.options.end());
    plan.arguments = parseArguments(command.program, arguments, specs);
    const std::vector<std::string>& given = plan.arguments.operands;
    const bool helpQuery = !command.oldCommandTail && std::find(given.begin(), given.end(), "/?") != given.end();
    // Asked before the operands are counted, so --help or --version alone is not refused for want
    // of an input. With both given, help wins.
    if (plan.arguments.has("help") || helpQuery) {
        plan.kind = ConverterPlan::Kind::Help;
        return plan;
    }
    if (plan.arguments.has("version")) {
        plan.kind = ConverterPlan::Kind::Version;
        return plan;
    }
    const std::vector<std::string>& operands = plan.arguments.operands;
    if (operands.empty()) {
        throw UsageError("no " + command.inputNoun + " given");
    }
    const std::string* output = plan.arguments.last("output");
    if (output != nullptr && operands.size() > 1) {
        throw UsageError("-o names the output of one " + command.inputNoun + ", and " +
                         std::to_string(operands.size()) + " are given");
    }
    if (output != nullptr && output->empty()) {
        throw UsageError("-o needs a file name");
    }
    for (const std::string& operand : operands) {
        if (!command.oldCommandTail && operand.find_first_not_of(" \t") == std::string::npos) {
            throw UsageError("a blank name is no " + command.inputNoun);
        }
        ConversionJob job;
        job.input = classifyNamedFile(operand, command.inputExtension, command.dosName);
        if (output != nullptr) {
            // "-" is standard output, as an input it is standard input.
            job.output.kind = *output == "-" ? OutputTarget::Kind::StandardOutput : OutputTarget::Kind::HostPath;
            job.output.hostPath = *output;
        }
        plan.jobs.push_back(job);
    }
    // One DOS word alone is the old command line, whatever came with it
    // to end the options.
    if (command.oldCommandTail && plan.arguments.options.empty() && plan.jobs.size() == 1 &&
        plan.jobs[0].input.form == NamedFile::Form::DosWord) {
        // Passing the operand alone drops a "--" before it: "-- SONG" leaves just SONG.
        plan.dosArguments = {operands[0]};
        plan.jobs.clear();
        return plan;
    }
    plan.kind = ConverterPlan::Kind::Convert;
    return plan;
}

// The try block is inside the loop, so a failure ends its own job only, and a later success does
// not reset status. Something thrown that is no std::exception ends the whole run.
int convertEach(const std::string& program, const std::vector<ConversionJob>& jobs,
                const std::function<void(const ConversionJob&)>& convert) {
    int status = 0;
    for (const ConversionJob& job : jobs) {
        try {
            convert(job);
        } catch (const std::exception& failure) {
            writeConsoleFailure(program + ": " + failure.what());
            status = 1;
        }
    }
    return status;
}

int runConverterCommand(const ConverterCommand& command, std::string_view help,
                        const std::vector<std::string>& arguments, const JobConverterMaker& makeConverter,
                        const DosFormRun& dosForm) {
    ConverterPlan plan;
    JobConverter convert;
    try {
        plan = planConversions(command, arguments);
        // Inside the same try as the parsing, so a UsageError from the maker is reported alike.
        // The maker runs for help and version plans too, and its refusal comes before either is
        // printed.
        convert = makeConverter(plan.arguments);
    } catch (const UsageError& error) {
        return reportUsageError(command.program, error.what());
    }
    switch (plan.kind) {
        case ConverterPlan::Kind::DosForm:
            // Calling an empty dosForm throws std::bad_function_call, so a command with
            // oldCommandTail set must supply one.
            return dosForm(plan.dosArguments);
        case ConverterPlan::Kind::Help:
            return printProgramText(command.program, help);
        case ConverterPlan::Kind::Version:
            return printProgramText(command.program, versionText(command.program));
        case ConverterPlan::Kind::Convert:
            break;
    }
    return convertEach(command.program, plan.jobs, convert);
}

std::string dosNameWithExtension(const std::string& word, std::string_view extension) {
    const auto first = word.find_first_not_of(" \t");
    const auto last = word.find_last_not_of(" \t");
    const std::string name =
        first == std::string::npos ? std::string() : upperAscii(word.substr(first, last - first + 1));
    const auto separator = name.find_last_of('\\');
    const auto lastStart = separator == std::string::npos ? 0 : separator + 1;
    // A dot in a directory does not count: in "a.b\song" the search starts at 4, finds none, and
    // "ctv" gives "A.B\SONG.CTV". A trailing dot does count, so "song." becomes "SONG." and gains
    // nothing.
    if (name.find('.', lastStart) != std::string::npos) {
        return name;
    }
    return name + "." + upperAscii(std::string(extension));
}
