// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/job_files.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <stdexcept>

#include "hostio/output_bytes.h"
#include "hostio/output_path.h"
#include "platform/dos_files.h"
#include "platform/dos_paths.h"
#include "platform/platform_failure.h"

namespace {

// Finds, reads and writes the files of one job, with "-" standing for a standard stream
// throughout. locateJobInput settles the host path, the name for messages and whether the input is
// a stream; readJobInput and outputBeside work from that result. The output functions take the
// job, the input and the BesideOutput together, and outputPlace picks the real target from them,
// so the check and the write agree on it. Failures of the reading and writing steps pass through
// failingAs, which puts the file's name in front.
const char* const kStandardOutputName = "standard output";

struct OutputPlace {
    std::string hostPath;
    std::string name;
    bool named;
};

OutputPlace outputPlace(const ConversionJob& job, const BesideOutput& beside) {
    switch (job.output.kind) {
        case OutputTarget::Kind::StandardOutput:
            return {"-", kStandardOutputName, true};
        case OutputTarget::Kind::HostPath:
            return {job.output.hostPath, job.output.hostPath, true};
        case OutputTarget::Kind::Beside:
            break;
    }
    // A real file beside the input is the one target not marked as named; a stream's beside output
    // is "-", and counts as named like the other two.
    return {beside.hostPath, beside.name, beside.hostPath == "-"};
}

}  // namespace

JobInput locateJobInput(const ConversionJob& job, const DosNameRule& dosName) {
    switch (job.input.form) {
        case NamedFile::Form::StandardInput:
            return JobInput{"-", "standard input", StreamUse::Read, {}, true};
        case NamedFile::Form::HostPath: {
            struct stat info {};
            // stat follows links, so a link to a FIFO counts as one. A failed stat only means "no
            // FIFO" here and raises nothing.
            const bool fifo = ::stat(job.input.hostPath.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
            return JobInput{job.input.hostPath,
                            job.input.argument,
                            job.input.asGiven ? StreamUse::Read : StreamUse::Refuse,
                            {},
                            job.input.asGiven && fifo};
        }
        case NamedFile::Form::DosWord:
            break;
    }
    // The DOS name is worked out first, since hostPathForDosName needs it; its failure is reported
    // under the word as the user typed it.
    JobInput input{{}, job.input.argument, StreamUse::Refuse, dosName(job.input.argument)};
    failingAs(input.name, [&] { input.hostPath = hostPathForDosName(input.dosName); });
    return input;
}

InputBytes readJobInput(const JobInput& input, std::size_t limitBytes) {
    InputBytes bytes;
    failingAs(input.name, [&] { bytes = readInputBytes(input.hostPath, input.name, limitBytes, input.streams); });
    return bytes;
}

// What leaves here is a plain runtime_error, so a caller can no longer ask for the failure's kind
// or system error. PlatformFailure is caught first, to choose its words before the general handler
// takes it.
void failingAs(const std::string& name, const std::function<void()>& step, FailureWords words) {
    try {
        step();
    } catch (const PlatformFailure& failure) {
        // 0 means no system error to quote, and the message for the failure's kind is used
        // instead, even when System was asked for.
        const int error = words == FailureWords::System ? failure.systemError() : 0;
        throw std::runtime_error(name + ": " + (error != 0 ? std::strerror(error) : failureMessage(failure.kind())));
    } catch (const std::exception& error) {
        throw std::runtime_error(name + ": " + error.what());
    }
}

BesideOutput outputBeside(const JobInput& input, const ConversionJob& job, const std::string& extension,
                          bool matchCase) {
    if (input.stream) {
        return BesideOutput{"-", kStandardOutputName};
    }
    const std::string hostPath = outputPathBeside(input.hostPath, extension, matchCase);
    if (job.input.form == NamedFile::Form::HostPath) {
        return BesideOutput{hostPath, hostPath};
    }
    return BesideOutput{hostPath, outputPathBeside(input.dosName, extension, matchCase)};
}

void checkJobOutput(const ConversionJob& job, const JobInput& input, const BesideOutput& beside,
                    const JobOutputRules& rules) {
    const OutputPlace place = outputPlace(job, beside);
    // Made whatever the keep rules say, so leaving off keepOldBeside and keepOldNamed still does
    // not let a job replace its own input.
    if (place.hostPath != "-" && !input.stream && sameExistingFile(input.hostPath, place.hostPath)) {
        throw std::runtime_error(input.name + ": the output " + place.name + " would replace the " +
                                 std::string(rules.inputKind) + " itself");
    }
    if (rules.binary && place.hostPath == "-" && ::isatty(STDOUT_FILENO) == 1) {
        throw std::runtime_error(place.name +
                                 ": a terminal: binary output is not written to one (redirect it, or name a file "
                                 "with -o)");
    }
    struct stat info {};
    // lstat does not follow links, so even a dangling link beside the input counts as an old file.
    if (rules.keepOldBeside && job.output.kind == OutputTarget::Kind::Beside && place.hostPath != "-" &&
        ::lstat(place.hostPath.c_str(), &info) == 0) {
        throw std::runtime_error(place.name + ": already exists (use -f to replace it)");
    }
    // The program's own descriptors (/dev/stdout, /dev/fd/N) lead to whatever
    // the shell opened for it: that is no old score.
    const bool descriptor = place.hostPath.rfind("/dev/", 0) == 0 || place.hostPath.rfind("/proc/", 0) == 0;
    // Here stat follows links: a link to a regular file is refused, while a FIFO, a device or a
    // dangling link passes.
    if (rules.keepOldNamed && job.output.kind == OutputTarget::Kind::HostPath && place.hostPath != "-" && !descriptor &&
        ::stat(place.hostPath.c_str(), &info) == 0 && S_ISREG(info.st_mode)) {
        throw std::runtime_error(place.name + ": already exists (use -f to replace it)");
    }
}

void writeJobOutput(const ConversionJob& job, const JobInput& input, const BesideOutput& beside, std::string_view bytes,
                    const JobOutputRules& rules) {
    // Hands over the whole output as a single piece, so both ways of writing share one set of
    // checks.
    writeJobOutputStream(
        job, input, beside, [&](const std::function<void(std::string_view)>& put) { put(bytes); }, rules);
}

void writeJobOutputStream(const ConversionJob& job, const JobInput& input, const BesideOutput& beside,
                          const ByteChunks& chunks, const JobOutputRules& rules) {
    // Checked here even if the caller did so before reading: an output file may have appeared
    // since. It comes before the write, so a refused job asks chunks for nothing.
    checkJobOutput(job, input, beside, rules);
    const OutputPlace place = outputPlace(job, beside);
    failingAs(
        place.name,
        [&] {
            writeOutputStream(place.hostPath, place.name, chunks, OutputRules{rules.binary, place.named});
        },
        FailureWords::System);
}
