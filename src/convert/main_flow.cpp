#include "convert/main_flow.h"

#include <array>
#include <span>
#include <string>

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

// Score elements read at a time.
constexpr std::size_t kNotesPerBatch = 256;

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
    writeConsoleFailure("ctv2mid: " + scoreName + ": " + reason);
    endProgram(1);
}

}  // namespace

void runConverter() {
    const std::string word = commandWord(1);
    if (word.empty() || commandTail().find("/?") != std::string::npos) {
        showUsage();
        return;
    }
    const std::string name = word.substr(0, word.find('.'));
    const std::string scoreName = name + ".CTV";

    // One look at the directory for both files, and one open of the score,
    // which also tells a missing file or one that is no file at all.
    const DosNameOnHost score = locateDosName(scoreName, NameMatch::ShortNameFirst);
    DosFile file = openHostForReading(score.hostPath(), scoreName);
    const int64_t last = lastElementIndexForLength(dosFileLength(file));
    if (last < 0)
        refuse(scoreName, "no header record (the file is shorter than 16 bytes)");
    if (last >= kMaxScoreElements)
        refuse(scoreName, std::to_string(last + 1) + " records, more than the " + std::to_string(kMaxScoreElements) +
                              " of a score");

    // Each note is needed once, in order: the score is read and its events
    // built a batch at a time, so no more than a batch of it is held.
    std::array<Note, kNotesPerBatch> batch;
    std::size_t count = readScoreRecordBatch(file, last, 0, batch);
    const int16_t tempo = batch[0].value;
    if (tempo < kLowestTempo)
        refuse(scoreName, "tempo " + std::to_string(tempo) + " in the header (it must be at least " +
                              std::to_string(kLowestTempo) + ")");
    MidiImageBuild midi = startMidiImage(name, tempo, static_cast<std::size_t>(last));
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
    const std::string image = finishMidiImage(midi);

    // The MIDI file is made again from its score in a moment: no sync.
    replaceHostFile(midiFileBeside(score), name + ".MID", image, WriteCare::Quick);
}
