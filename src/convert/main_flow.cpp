// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/main_flow.h"

#include <optional>
#include <span>
#include <stdexcept>
#include <string>

#include "cli/job_files.h"
#include "cli/named_file.h"
#include "cli/score_reader.h"
#include "convert/build_midi_image.h"
#include "convert/command_word.h"
#include "convert/midi_key.h"
#include "platform/command_tail.h"
#include "platform/dos_paths.h"
#include "platform/platform_failure.h"

namespace {

// Below 4 the tempo divides by zero (0), is negative, or gives more
// microseconds per quarter than the three tempo bytes hold (1..3).
constexpr int16_t kLowestTempo = 4;
// The track name's length is one byte below 80h.
constexpr std::size_t kLongestTrackName = 127;
const std::string kExtension = ".CTV";

void showUsage() {
    writeConsoleLine("CTV2MID - CONVERSIONE DA FILE .CTV (CANTOVA) A FILE .MID");
    writeConsoleLine("Uso: CTV2MID NomeFile");
    writeConsoleLine("Nomefile: Nome del file in input (.CTV)");
    writeConsoleLine("Il file di output ha lo stesso nome, ma estensione .MID");
}

// The output beside the score, named after the score's own host name
// (canción.ctv gives canción.mid, SONG.CTV gives SONG.MID), never after the
// alias it was typed as. An old output of that name in any case is
// replaced; another file whose alias that name happens to be never is.
std::string midiFileBeside(const DosNameOnHost& score) {
    const std::string& scoreHostName =
        score.found >= 0 ? score.entries[static_cast<std::size_t>(score.found)].hostName : score.lastComponent;
    DosNameOnHost output;
    output.hostDirectory = score.hostDirectory;
    output.lastComponent = withHostExtension(scoreHostName, "MID");
    const int old = findHostName(score.entries, output.lastComponent);
    return old >= 0 ? score.entries[static_cast<std::size_t>(old)].hostPath : output.hostPath();
}

[[noreturn]] void refuse(const std::string& scoreName, const std::string& reason) {
    throw ScoreRefused(scoreName + ": " + reason);
}

// Builds the MIDI image of a score read whole (the header and at most 4,000
// notes), refusing a score that makes no sound MIDI file.
std::string midiImage(std::span<const Note> elements, const std::string& scoreName, const std::string& trackName,
                      const MidiSignatures& signatures) {
    const int16_t tempo = elements[0].value;
    if (tempo < kLowestTempo)
        refuse(scoreName, "tempo " + std::to_string(tempo) + " in the header (it must be at least " +
                              std::to_string(kLowestTempo) + ")");
    const std::span<const Note> notes = elements.subspan(1);
    MidiImageBuild midi = startMidiImage(trackName, tempo, notes.size());
    const std::size_t taken = appendMidiNotes(midi, notes);
    if (taken < notes.size()) {
        const Note& note = notes[taken];
        refuse(scoreName, "record " + std::to_string(taken + 2) + ": MIDI key " + std::to_string(midiKey(note)) +
                              " outside 0..127 (step " + std::to_string(note.step) + ")");
    }
    std::string image = finishMidiImage(midi);
    applySignatures(image, signatures);
    return image;
}

// The track takes the file's own name, cut where a UTF-8 character begins
// so that it stays within one length byte.
std::string trackNameFor(std::string name) {
    if (name.size() > kLongestTrackName) {
        std::size_t cut = kLongestTrackName;
        while (cut > 0 && (static_cast<uint8_t>(name[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        name.resize(cut);
    }
    return name;
}

// Reads the score, builds its MIDI file and writes it where the job says.
// The output is checked before the score is read, so that a stream is not
// consumed for an output that cannot take it.
void convertScore(const ConversionJob& job, const JobInput& input, const BesideOutput& beside,
                  const std::optional<std::string>& trackName, const MidiSignatures& signatures) {
    const JobOutputRules rules{"score", true, false};
    checkJobOutput(job, input, beside, rules);
    const ConverterScore score = readConverterScore(input);
    const std::string image =
        midiImage(score.elements, input.name, trackName ? *trackName : trackNameFor(score.name), signatures);
    writeJobOutput(job, input, beside, image, rules);
}

// A DOS word by the command-tail rules: word 1, cut before its first "."; the
// track named after it in capitals, the MIDI file beside the score under the
// score's own host name.
void convertDosWord(const ConversionJob& job, const MidiSignatures& signatures) {
    const std::string scoreName = dosScoreName(job.input.argument);
    const std::string name = scoreName.substr(0, scoreName.size() - kExtension.size());
    JobInput input{{}, job.input.argument, StreamUse::Refuse, scoreName};
    DosNameOnHost score;
    failingAs(input.name, [&] { score = locateDosName(scoreName, NameMatch::ShortNameFirst); });
    input.hostPath = score.hostPath();
    convertScore(job, input, BesideOutput{midiFileBeside(score), name + ".MID"}, name, signatures);
}

}  // namespace

std::string dosScoreName(const std::string& word) {
    const std::string first = commandWordIn(commandTailFrom({word}), 1);
    return first.substr(0, first.find('.')) + kExtension;
}

void runConverter(const std::string& givenName) {
    const std::string word = commandWord(1);
    if (word.empty() || commandTail().find("/?") != std::string::npos) {
        showUsage();
        return;
    }
    ConversionJob job;
    job.input.argument = givenName.empty() ? word : givenName;
    try {
        convertDosWord(job, MidiSignatures{});
    } catch (const std::exception& failure) {
        writeConsoleFailure(std::string("ctv2mid: ") + failure.what());
        endProgram(1);
    }
}

void convertJob(const ConversionJob& job, const MidiSignatures& signatures) {
    if (job.input.form == NamedFile::Form::DosWord) {
        convertDosWord(job, signatures);
        return;
    }
    const JobInput input = locateJobInput(job, dosScoreName);
    const BesideOutput beside =
        input.stream ? BesideOutput{"-", "standard output"}
                     : BesideOutput{hostFileBeside(input.hostPath, "mid"), hostFileBeside(input.hostPath, "mid")};
    convertScore(job, input, beside, std::nullopt, signatures);
}
