#include "musicxml/ctv2xml_run.h"

#include <ostream>

#include "hostio/output_path.h"
#include "musicxml/score_host_file.h"
#include "musicxml/score_to_xml.h"
#include "musicxml/xml_command_line.h"
#include "platform/dos_files.h"
#include "platform/platform_failure.h"

namespace {

// The title a score is known by: its file's name without directory or
// extension, as ctv2mid names its track.
std::string titleOf(const std::string& path) {
    std::string name = path.substr(path.find_last_of('/') + 1);
    const std::size_t dot = name.find_last_of('.');
    if (dot != std::string::npos && dot > 0)
        name.resize(dot);
    return name;
}

bool convertOne(const std::string& input, const std::string& output, const LayoutOptions& layout, std::ostream& err) {
    auto fail = [&](const std::string& file, const std::string& reason) {
        err << "ctv2xml: " << file << ": " << reason << "\n";
        return false;
    };
    if (sameExistingFile(input, output))
        return fail(input, "the output " + output + " would replace the score itself");
    XmlConversion conversion;
    try {
        long long last = -1;
        const std::vector<Note> elements = readHostScoreFile(input, last);
        conversion = scoreToXml(elements, last, titleOf(input), layout);
    } catch (const std::exception& error) {
        return fail(input, error.what());
    }
    for (const std::string& warning : conversion.warnings)
        err << "ctv2xml: " << input << ": warning: " << warning << "\n";
    try {
        replaceHostFile(output, output, conversion.document, WriteCare::Quick);
    } catch (const PlatformFailure& failure) {
        return fail(output, failureMessage(failure.kind()));
    }
    return true;
}

}  // namespace

int runCtv2xml(std::span<const std::string> words, std::ostream& out, std::ostream& err) {
    XmlCommandLine line;
    try {
        line = parseXmlCommandLine(words);
    } catch (const UsageError& error) {
        err << "ctv2xml: " << error.what() << "\n" << kXmlUsage;
        return 2;
    }
    if (line.help) {
        out << kXmlUsage;
        return 0;
    }
    if (line.version) {
        out << kXmlVersion;
        return 0;
    }
    bool allWritten = true;
    for (const std::string& input : line.files) {
        const std::string output = line.output ? *line.output : outputPathBeside(input, ".musicxml", false);
        allWritten = convertOne(input, output, line.layout, err) && allWritten;
    }
    return allWritten ? 0 : 1;
}
