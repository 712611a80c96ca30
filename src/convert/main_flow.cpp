#include "convert/main_flow.h"

#include <sys/stat.h>

#include <array>
#include <functional>
#include <span>
#include <stdexcept>
#include <string>

#include "cli/standard_output.h"
#include "convert/build_midi_image.h"
#include "convert/command_word.h"
#include "convert/midi_key.h"
#include "files/score_records.h"
#include "platform/command_tail.h"
#include "platform/dos_files.h"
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

// Score elements read at a time.
constexpr std::size_t kNotesPerBatch = 256;

// Reads the score and builds its MIDI image, refusing a score that makes no
// sound MIDI file. Each note is needed once, in order: the score is read and
// its events built a batch at a time, so no more than a batch of it is held.
std::string midiImage(DosFile& file, const std::string& scoreName, const std::string& trackName,
                      const MidiSignatures& signatures) {
    const int64_t last = lastElementIndexForLength(dosFileLength(file));
    if (last < 0)
        refuse(scoreName, "no header record (the file is shorter than 16 bytes)");
    if (last >= kMaxScoreElements)
        refuse(scoreName, std::to_string(last + 1) + " records, more than the " + std::to_string(kMaxScoreElements) +
                              " of a score");
    std::array<Note, kNotesPerBatch> batch;
    std::size_t count = readScoreRecordBatch(file, last, 0, batch);
    const int16_t tempo = batch[0].value;
    if (tempo < kLowestTempo)
        refuse(scoreName, "tempo " + std::to_string(tempo) + " in the header (it must be at least " +
                              std::to_string(kLowestTempo) + ")");
    MidiImageBuild midi = startMidiImage(trackName, tempo, static_cast<std::size_t>(last));
    // Elements first .. first + count - 1 are in the batch; the header came first.
    int64_t first = 0;
    std::size_t skip = 1;
    while (count > 0) {
        const std::span<const Note> notes = std::span(batch).first(count).subspan(skip);
        const std::size_t taken = appendMidiNotes(midi, notes);
        if (taken < notes.size()) {
            const Note& note = notes[taken];
            const int64_t record = first + static_cast<int64_t>(skip + taken) + 1;
            refuse(scoreName, "record " + std::to_string(record) + ": MIDI key " + std::to_string(midiKey(note)) +
                                  " outside 0..127 (step " + std::to_string(note.step) + ")");
        }
        first += static_cast<int64_t>(count);
        skip = 0;
        count = readScoreRecordBatch(file, last, first, batch);
    }
    closeDosFile(file);
    std::string image = finishMidiImage(midi);
    applySignatures(image, signatures);
    return image;
}

bool sameHostFile(const std::string& a, const std::string& b) {
    struct stat first {};
    struct stat second {};
    return ::stat(a.c_str(), &first) == 0 && ::stat(b.c_str(), &second) == 0 && first.st_dev == second.st_dev &&
           first.st_ino == second.st_ino;
}

// The directory a named output goes into: a missing one is a missing path,
// not a missing file.
bool directoryOfExists(const std::string& hostPath) {
    const auto slash = hostPath.find_last_of('/');
    const std::string directory = slash == std::string::npos ? "." : hostPath.substr(0, slash + 1);
    struct stat info {};
    return ::stat(directory.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// A MIDI file written over its own score (ctv2mid song.mid, -o song.ctv)
// would lose the melody.
void replaceOutput(const std::string& hostPath, const std::string& name, const std::string& image,
                   const std::string& scoreHostPath, const std::string& scoreName) {
    if (sameHostFile(hostPath, scoreHostPath)) {
        refuse(scoreName, "the MIDI file would replace the score itself");
    }
    replaceHostFile(hostPath, name, image, WriteCare::Quick);
}

// The MIDI file goes where the job says; beside its score by the rule of
// the score's form. It is made again from its score in a moment: no sync.
void deliver(const std::string& image, const OutputTarget& output, const std::function<std::string()>& besidePath,
             const std::string& besideName, const std::string& scoreHostPath, const std::string& scoreName) {
    switch (output.kind) {
        case OutputTarget::Kind::Beside:
            replaceOutput(besidePath(), besideName, image, scoreHostPath, scoreName);
            break;
        case OutputTarget::Kind::HostPath:
            if (!directoryOfExists(output.hostPath)) {
                platformFailure(FailureKind::PathNotFound, output.hostPath);
            }
            replaceOutput(output.hostPath, output.hostPath, image, scoreHostPath, scoreName);
            break;
        case OutputTarget::Kind::StandardOutput:
            writeToStandardOutput(image, true);
            break;
    }
}

void convertDosName(const std::string& name, const OutputTarget& output, const MidiSignatures& signatures) {
    const std::string scoreName = name + kExtension;
    // One look at the directory for both files, and one open of the score,
    // which also tells a missing file or one that is no file at all.
    const DosNameOnHost score = locateDosName(scoreName, NameMatch::ShortNameFirst);
    DosFile file = openHostForReading(score.hostPath(), scoreName);
    const std::string image = midiImage(file, scoreName, name, signatures);
    deliver(
        image, output, [&] { return midiFileBeside(score); }, name + ".MID", score.hostPath(), scoreName);
}

// The track takes the file's own name, cut where a UTF-8 character begins
// so that it stays within one length byte.
std::string trackNameFor(const std::string& hostPath) {
    std::string name = hostBaseName(hostPath);
    if (name.size() > kLongestTrackName) {
        std::size_t cut = kLongestTrackName;
        while (cut > 0 && (static_cast<uint8_t>(name[cut]) & 0xC0) == 0x80) {
            --cut;
        }
        name.resize(cut);
    }
    return name;
}

void convertHostFile(const std::string& hostPath, const OutputTarget& output, const MidiSignatures& signatures) {
    DosFile file = openHostForReading(hostPath, hostPath);
    const std::string image = midiImage(file, hostPath, trackNameFor(hostPath), signatures);
    const std::string beside = hostFileBeside(hostPath, "mid");
    deliver(
        image, output, [&] { return beside; }, beside, hostPath, hostPath);
}

}  // namespace

std::string dosScoreName(const std::string& word) {
    const std::string first = commandWordIn(commandTailFrom({word}), 1);
    return first.substr(0, first.find('.')) + kExtension;
}

void runConverter() {
    const std::string word = commandWord(1);
    if (word.empty() || commandTail().find("/?") != std::string::npos) {
        showUsage();
        return;
    }
    try {
        convertDosName(word.substr(0, word.find('.')), OutputTarget{}, MidiSignatures{});
    } catch (const ScoreRefused& refusal) {
        writeConsoleFailure(std::string("ctv2mid: ") + refusal.what());
        endProgram(1);
    }
}

void convertJob(const ConversionJob& job, const MidiSignatures& signatures) {
    if (job.input.form == NamedFile::Form::HostPath) {
        convertHostFile(job.input.hostPath, job.output, signatures);
    } else {
        const std::string scoreName = dosScoreName(job.input.argument);
        convertDosName(scoreName.substr(0, scoreName.size() - kExtension.size()), job.output, signatures);
    }
}
