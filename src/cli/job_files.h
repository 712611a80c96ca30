// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The files of one conversion job: the input found by the form it was named
// in and read whole, and the output written where the job says, never over
// its own input. Every failure names the file as the user gave it.

#include <functional>
#include <string>
#include <string_view>

#include "cli/converter_command_line.h"
#include "hostio/input_bytes.h"
#include "platform/dos_files.h"

struct JobInput {
    std::string hostPath;  // the file read; "-" for standard input
    std::string name;      // what messages call it: the name as given
    StreamUse streams = StreamUse::Refuse;
    std::string dosName;  // for a DOS word, the DOS name it reads (SONG.CTV)
    // Read as a stream (standard input, a FIFO named as given): its output
    // goes to standard output unless -o names one, and carries no name.
    bool stream = false;
};

// A host path as it is; a DOS word through the DOS names (dosName gives the
// name it reads). Fails as "NAME: reason" when a directory on the way is
// missing.
JobInput locateJobInput(const ConversionJob& job, const DosNameRule& dosName);

// The whole input, at most limitBytes + 1 of it; fails as "NAME: reason".
InputBytes readJobInput(const JobInput& input, std::size_t limitBytes);

// Where the output goes without -o: beside the input, its extension
// replaced as outputPathBeside does; name is what messages call it (beside
// the DOS name for a DOS word). Standard output for an input read as a
// stream.
struct BesideOutput {
    std::string hostPath;
    std::string name;
};
BesideOutput outputBeside(const JobInput& input, const ConversionJob& job, const std::string& extension,
                          bool matchCase);

struct JobOutputRules {
    std::string_view inputKind;  // "score": what the messages call an input
    bool binary = true;          // refused on a terminal
    // An old file beside the input is kept, and the job refused, unless the
    // user asked to replace it (mid2ctv without -f).
    bool keepOldBeside = false;
    // A file that -o names is kept too, unless the user asked to replace it
    // (xml2ctv without -f); streams and devices are written as ever.
    bool keepOldNamed = false;
};

// The bytes to standard output, to the -o file or stream, or beside the
// input. A file that cannot be written fails as "FILE: <the system's
// reason>"; an output that is the input itself as "NAME: the output FILE
// would replace the <inputKind> itself".
void writeJobOutput(const ConversionJob& job, const JobInput& input, const BesideOutput& beside, std::string_view bytes,
                    const JobOutputRules& rules);
// The same for output made piece by piece while it is written (ByteChunks,
// platform/dos_files.h). A failure that chunks raises is reported as
// writeJobOutput reports a failed write, in the system's words.
void writeJobOutputStream(const ConversionJob& job, const JobInput& input, const BesideOutput& beside,
                          const ByteChunks& chunks, const JobOutputRules& rules);

// Checks, before the input is read, that the output can be written at all
// where that is known at once (binary bytes for a terminal, an old file to
// keep), so that nothing of a stream is consumed in vain.
void checkJobOutput(const ConversionJob& job, const JobInput& input, const BesideOutput& beside,
                    const JobOutputRules& rules);

// Runs step; its failure becomes "name: reason": for a platform failure the
// DOS words, as the editor's messages have them, or for a step that writes
// an output the system's words for what went wrong ("No space left on
// device").
enum class FailureWords { Dos, System };
void failingAs(const std::string& name, const std::function<void()>& step, FailureWords words = FailureWords::Dos);
