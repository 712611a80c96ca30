/*
 * Finds the input of a conversion job, names the output beside it and writes the result, with
 * failures put into messages that begin with a name. The JobInput from locateJobInput goes into
 * outputBeside, and both results go into writeJobOutput, which uses the place beside the input
 * only when the job names neither standard output nor a host path. A file carries a host path for
 * the system calls and a separate name for messages.
 */
#include "hostio/job_files.h"

#include <stdexcept>

#include "cli/standard_output.h"
#include "hostio/output_path.h"
#include "platform/dos_files.h"
#include "platform/dos_paths.h"
#include "platform/platform_failure.h"

JobInput locateJobInput(const ConversionJob& job, const DosNameRule& dosName) {
    if (job.input.form == NamedFile::Form::HostPath) {
        return JobInput{job.input.hostPath, job.input.argument};
    }
    const std::string name = dosName(job.input.argument);
    JobInput input{{}, name};
    // The failure of the path lookup leaves here as a std::runtime_error that begins with the DOS
    // name.
    failingAs(name, [&] { input.hostPath = hostPathForDosName(name); });
    return input;
}

void failingAs(const std::string& name, const std::function<void()>& step) {
    try {
        step();
    } catch (const PlatformFailure& failure) {
        // Handled ahead of std::exception so that the text is made from the failure's kind.
        throw std::runtime_error(name + ": " + failureMessage(failure.kind()));
    } catch (const std::exception& error) {
        throw std::runtime_error(name + ": " + error.what());
    }
}

BesideOutput outputBeside(const JobInput& input, const ConversionJob& job, const std::string& extension,
                          bool matchCase) {
    const std::string hostPath = outputPathBeside(input.hostPath, extension, matchCase);
    if (job.input.form == NamedFile::Form::HostPath) {
        return BesideOutput{hostPath, hostPath};
    }
    return BesideOutput{hostPath, outputPathBeside(input.name, extension, matchCase)};
}

void writeJobOutput(const ConversionJob& job, const JobInput& input, const BesideOutput& beside, std::string_view bytes,
                    std::string_view inputKind, bool binary) {
    if (job.output.kind == OutputTarget::Kind::StandardOutput) {
        try {
            writeToStandardOutput(bytes, binary);
        } catch (const PlatformFailure& failure) {
            throw std::runtime_error(std::string("standard output: ") + failureMessage(failure.kind()));
        }
        return;
    }
    const bool named = job.output.kind == OutputTarget::Kind::HostPath;
    const std::string& output = named ? job.output.hostPath : beside.hostPath;
    const std::string& outputName = named ? job.output.hostPath : beside.name;
    // Must come before replaceHostFile, which would destroy the input. Links to the input are
    // caught too, and an output that does not exist yet passes.
    if (sameExistingFile(input.hostPath, output)) {
        throw std::runtime_error(input.name + ": the output " + outputName + " would replace the " +
                                 std::string(inputKind) + " itself");
    }
    // Made again from its input in a moment: no sync.
    failingAs(outputName, [&] { replaceHostFile(output, outputName, bytes, WriteCare::Quick); });
}
