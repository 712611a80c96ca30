#pragma once
// The files of one conversion job of ctv2xml or mid2ctv: the input found by
// the form it was named in, and the output written where the job says,
// atomically and never over its own input.

#include <functional>
#include <string>
#include <string_view>

#include "cli/converter_command_line.h"

struct JobInput {
    std::string hostPath;  // the file read
    std::string name;      // what messages call it: the DOS name, or the path as given
};

// A host path as it is; a DOS word through the DOS names (dosName gives the
// name it reads). Raises PlatformFailure when a directory on the way is
// missing.
JobInput locateJobInput(const ConversionJob& job, const DosNameRule& dosName);

// Where the output goes without -o: beside the input, its extension
// replaced as outputPathBeside does; name is what messages call it (beside
// the DOS name for a DOS word).
struct BesideOutput {
    std::string hostPath;
    std::string name;
};
BesideOutput outputBeside(const JobInput& input, const ConversionJob& job, const std::string& extension,
                          bool matchCase);

// The bytes to standard output, to the -o file, or beside the input. A file
// that cannot be written fails as "FILE: reason"; an output that is the
// input itself as "NAME: the output FILE would replace the <inputKind> itself".
void writeJobOutput(const ConversionJob& job, const JobInput& input, const BesideOutput& beside, std::string_view bytes,
                    std::string_view inputKind, bool binary);

// Runs step; its failure becomes "name: reason" (the system's words for a
// platform failure).
void failingAs(const std::string& name, const std::function<void()>& step);
