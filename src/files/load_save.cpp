// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/load_save.h"

#include <sys/stat.h>

#include <memory>
#include <optional>
#include <vector>

#include "core/score_model.h"
#include "files/beep.h"
#include "files/directory_scan.h"
#include "files/failure_box.h"
#include "files/file_chooser.h"
#include "files/recovery_copy.h"
#include "files/recovery_writer.h"
#include "files/score_file.h"
#include "files/score_file_check.h"
#include "platform/dos_paths.h"
#include "platform/raster_surface.h"
#include "ui/box.h"
#include "ui/keys.h"
#include "ui/line_input.h"
#include "ui/question_box.h"
#include "ui/text_output.h"

namespace {

const std::string kExtension = ".CTV";
const std::string kListingPattern = "*" + kExtension;
constexpr size_t kNameColumns = 12;
constexpr int kMaxNameLength = 40;

std::string trimmed(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) {
        return {};
    }
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

// The base name in the name column of an entry line.
std::string baseNameOfLine(const std::string& line) {
    std::string name = trimmed(line.substr(0, kNameColumns));
    return name.substr(0, name.find('.'));
}

// A typed name must end in a file name: "A:" or "TUNES\" name none.
bool namesAFile(const std::string& name) {
    const size_t start = name.find_last_of(":\\");
    return start == std::string::npos || start + 1 < name.size();
}

// The host file that fileName stood for at the last load or save. A listed
// name can be an alias (LONGNA~1.CTV for a long host name), and aliases
// follow the sorted names of their directory: when another program adds or
// removes a file there, the same alias can come to open a different file.
// A save under the unchanged name goes back to the file it came from.
struct BoundName {
    std::string fileName;
    std::string hostPath;
};
BoundName bound;

// The file as the editor last read or wrote it, so that a save can tell
// whether someone else has written it since: another editor, another
// program, the user by hand.
struct KnownFile {
    std::string hostPath;
    struct stat identity {};
    std::optional<std::string> bytes;
};
std::optional<KnownFile> known;

void rememberFile(const std::string& hostPath) {
    KnownFile file;
    file.hostPath = hostPath;
    if (::stat(hostPath.c_str(), &file.identity) != 0) {
        known.reset();
        return;
    }
    file.bytes = readWholeFile(hostPath);
    known = std::move(file);
}

bool sameIdentity(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino && a.st_size == b.st_size &&
           a.st_mtim.tv_sec == b.st_mtim.tv_sec && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec;
}

// Whether the file a save is about to replace is no longer the one last
// read or written here: another file in its place, or other bytes in it.
bool changedOnDisk(const std::string& hostPath) {
    if (!known || known->hostPath != hostPath) {
        return false;
    }
    struct stat now {};
    if (::stat(hostPath.c_str(), &now) != 0) {
        return false;  // gone: the save replaces nothing
    }
    if (sameIdentity(now, known->identity)) {
        return false;
    }
    const auto bytes = readWholeFile(hostPath);
    return !bytes || !known->bytes || *bytes != *known->bytes;
}

// N, the default, and Esc keep the file as it is.
bool overwriteChangedFile() {
    return askQuestion({kChangedOnDiskQuestion}, {{"S", "Sovrascrivi"}, {"N", "Non salvare"}}, 1, 1) == 0;
}

std::string hostDirectoryOf(const std::string& hostPath) {
    return hostPath.substr(0, hostPath.find_last_of('/') + 1);
}

// Where a save under this name goes. The binding holds only while the name
// is the one it was made for and still leads into the same host directory
// (a binding left from another directory is never used). Otherwise the file
// of that host name in any case is replaced, or a new one made: a name that
// is only another file's alias never replaces that file.
std::string hostPathToSave(const std::string& name) {
    const std::string fresh = locateDosName(name + kExtension, NameMatch::HostNameOnly).hostPath();
    const bool unchanged = !bound.hostPath.empty() && name == bound.fileName && editor.fileName == bound.fileName;
    if (unchanged && hostDirectoryOf(fresh) == hostDirectoryOf(bound.hostPath)) {
        return bound.hostPath;
    }
    return fresh;
}

// Saves the melody under a DOS name (no extension) and takes that name for
// it. A failed save keeps the melody, the name and the modified flag.
bool saveUnderName(const std::string& name) {
    if (name.empty() || !namesAFile(name)) {
        showFailureBox("Errore: impossibile salvare il file", failureReason(FailureKind::BadFileName));
        return false;
    }
    std::string hostPath;
    try {
        hostPath = hostPathToSave(name);
        if (changedOnDisk(hostPath) && !overwriteChangedFile()) {
            return false;
        }
        writeScoreFileToHost(score, hostPath, name + kExtension);
    } catch (const PlatformFailure& failure) {
        showFailureBox("Errore: impossibile salvare il file", failureReason(failure.kind()));
        return false;
    }
    if (hostPath != bound.hostPath) {
        editor.titleName.clear();  // another file now
    }
    editor.fileName = name;
    bound = {name, hostPath};
    rememberFile(hostPath);
    recordOpenFile(hostPath);
    return true;
}

}  // namespace

bool loadScore() {
    const int count = countEntries(kListingPattern);
    if (count == 0) {
        soundBeep();
        return false;
    }
    std::vector<std::string> list(static_cast<size_t>(count));
    if (listEntries(kListingPattern, list) == 0) {
        soundBeep();
        return false;
    }
    const std::string choice = chooseFile(list);
    if (choice.empty() || choice.substr(0, 1) != kKeyEnter) {
        return false;
    }
    const std::string name = baseNameOfLine(choice.substr(1));
    if (name.empty()) {
        return false;
    }

    const std::string path = name + kExtension;
    std::string hostPath;
    try {
        hostPath = hostPathForDosName(path);
    } catch (const PlatformFailure& failure) {
        showFailureBox("Errore: impossibile leggere il file", failureReason(failure.kind()));
        return false;
    }
    return loadScoreFromHost(name, hostPath);
}

bool loadScoreFromHost(const std::string& name, const std::string& hostPath) {
    // Everything is read and checked before the melody is touched, so a
    // damaged or unreadable file leaves the score as it was.
    const std::string path = name + kExtension;
    auto loaded = std::make_unique<Score>();
    int last = -1;
    int64_t lastInFile = -1;
    try {
        last = readScoreFileFromHost(hostPath, path, *loaded, &lastInFile);
    } catch (const PlatformFailure& failure) {
        showFailureBox("Errore: impossibile leggere il file", failureReason(failure.kind()));
        return false;
    }
    const std::string problem = damagedScoreReason(lastInFile, loaded->notes[0]);
    if (!problem.empty()) {
        showFailureBox("File danneggiato: " + problem, path);
        return false;
    }

    editor.fileName = name;
    editor.titleName.clear();
    bound = {name, hostPath};
    for (Note& note : score.notes) {
        note = Note{};
    }
    for (int i = 0; i <= last; ++i) {
        score.notes[i] = loaded->notes[i];
        score.texts[i] = loaded->texts[i];
    }
    score.noteCount = static_cast<int16_t>(last);
    clearAfterLast();
    editor.modified = false;
    rememberFile(hostPath);
    recordOpenFile(hostPath);
    if (openInAnotherEditor(hostPath)) {
        showFailureBox(kOpenElsewhereLine, path);
    }
    return true;
}

void nameNewScore(const std::string& name, const std::string& hostPath) {
    editor.fileName = name;
    editor.titleName.clear();
    bound = {name, hostPath};
    known.reset();
    recordOpenFile(hostPath);
}

bool saveScore() {
    setColours(15, 1);
    drawBox(20, 20, 56, 3);
    moveTextCursor(21, 22);
    printColoured("Nome File:");
    setColours(4, 7);
    moveTextCursor(21, 33);
    std::string typed = editor.fileName;
    lineInput(typed, kMaxNameLength);
    if (typed.empty()) {
        return false;
    }
    // DOS cuts each component of a name to 8.3 before using it, so the file
    // is made under the name the chooser will show, and ABCDEFGHIJ and
    // ABCDEFGH are one file.
    return saveUnderName(cutToShortComponents(typed));
}

bool saveUnderFileName() {
    return saveUnderName(editor.fileName);
}

std::string hostPathOfFileName() {
    if (editor.fileName.empty()) {
        return {};
    }
    try {
        return hostPathToSave(editor.fileName);
    } catch (const PlatformFailure&) {
        return {};
    }
}

std::string boundHostPath() {
    return bound.hostPath;
}

void forgetKnownFile() {
    known.reset();
}
