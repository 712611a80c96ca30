// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/recovery_offers.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <vector>

#include "core/score_model.h"
#include "files/load_save.h"
#include "files/recovery_folder.h"
#include "files/recovery_writer.h"
#include "files/score_file_check.h"
#include "files/score_records.h"
#include "platform/editor_locks.h"
#include "ui/keys.h"
#include "ui/question_box.h"

namespace {

// Goes through the recovery folder at start and settles what earlier editors left there. Old
// discards and stray files are removed first; then the copies whose lock can be taken are read,
// sorted and asked about, and each ends up restored, moved to the discarded folder or left in
// place. The lock file named after a copy's id decides who may touch it, so it is taken before the
// copy is read and held until its question is settled. A restored melody goes straight into the
// shared score and editor state.
const std::string kLockEnd = ".lock";
const std::string kCopyEnd = ".rec";
const std::string kDiscarded = "discarded";
constexpr time_t kSecondsPerDay = 24 * 60 * 60;

// The values are positions in the list of replies that ask hands to askQuestion, so the two orders
// must stay the same.
enum Answer { kBringBack = 0, kDiscard = 1, kLater = 2 };

// While the lock is held, another editor that starts meanwhile cannot take it and skips this copy.
struct Offer {
    std::string id;
    RecoveryCopy copy;
    int lock = -1;  // held while the copy is asked about
    std::string lockPath;
};

// Every lock taken is let go however the questions end (the editor may end
// while one is asked).
struct HeldLocks {
    // Keeps a reference, so offers added to the vector after construction are covered too.
    explicit HeldLocks(std::vector<Offer>& held) : offers(held) {}
    std::vector<Offer>& offers;
    ~HeldLocks() {
        for (Offer& offer : offers) {
            if (offer.lock >= 0) {
                closeEditorFile(offer.lock, offer.lockPath);
            }
        }
    }
    // A second holder would close the same descriptors again.
    HeldLocks(const HeldLocks&) = delete;
    HeldLocks& operator=(const HeldLocks&) = delete;
};

// The names are collected before the caller acts on them, so removing files does not disturb the
// listing. A folder that cannot be opened gives an empty list.
std::vector<std::string> namesIn(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* listing = ::opendir(folder.c_str())) {
        while (const dirent* entry = ::readdir(listing)) {
            const std::string name = entry->d_name;
            if (name != "." && name != "..") {
                names.push_back(name);
            }
        }
        ::closedir(listing);
    }
    std::sort(names.begin(), names.end());
    return names;
}

// The lock of the editor with this id, taken when nobody holds it: -1 when
// that editor still runs.
std::string lockPathOf(const std::string& folder, const std::string& id) {
    return folder + "/" + id + kLockEnd;
}

int takeLock(const std::string& folder, const std::string& id) {
    const std::string path = lockPathOf(folder, id);
    // O_CREAT lets a copy whose lock file is missing be claimed as well.
    const int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (descriptor < 0) {
        return -1;
    }
    if (!lockEditorFile(descriptor, path, true)) {
        closeEditorFile(descriptor, path);
        return -1;
    }
    return descriptor;
}

void removeOldDiscards(const std::string& folder) {
    const std::string discarded = folder + "/" + kDiscarded;
    // 30 days are 30 * 86400 = 2592000 seconds; files last dated before that moment go.
    const time_t oldest = std::time(nullptr) - kDiscardedDays * kSecondsPerDay;
    for (const std::string& name : namesIn(discarded)) {
        const std::string path = discarded + "/" + name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_mtime < oldest) {
            ::unlink(path.c_str());
        }
    }
}

// Into discarded/, dated now: a copy is kept 30 days from being given up.
void discard(const std::string& folder, const std::string& id) {
    const std::string into = madeRecoveryFolder(kDiscarded);
    const std::string from = folder + "/" + id + kCopyEnd;
    // When the move fails, the copy and its lock file stay where they are and come up again at the
    // next start.
    if (into.empty() || ::rename(from.c_str(), (into + "/" + id + kCopyEnd).c_str()) != 0) {
        return;
    }
    ::utimensat(AT_FDCWD, (into + "/" + id + kCopyEnd).c_str(), nullptr, 0);
    ::unlink((folder + "/" + id + kLockEnd).c_str());
}

// What editors that are gone left besides their copies: lock files with no
// copy, and the new copies a kill cut off before they were renamed.
void removeLeftovers(const std::string& folder) {
    for (const std::string& name : namesIn(folder)) {
        std::string id;
        if (name.ends_with(kLockEnd)) {
            id = name.substr(0, name.size() - kLockEnd.size());
            struct stat info {};
            // A lock file with a copy beside it is kept: that copy is still to be offered.
            if (::stat((folder + "/" + id + kCopyEnd).c_str(), &info) == 0) {
                continue;
            }
        } else if (name.starts_with(".") && name.find(kCopyEnd + ".") != std::string::npos) {
            // In .a1B2c3.rec.k9QzT0 the ".rec." is found at 7, so 6 characters from position 1
            // give the id a1B2c3.
            id = name.substr(1, name.find(kCopyEnd + ".") - 1);
        } else {
            continue;
        }
        // This editor's own lock file may have no copy beside it yet and would otherwise count as
        // a leftover.
        if (id.empty() || id == ownRecoveryId()) {
            continue;
        }
        const int lock = takeLock(folder, id);
        if (lock >= 0) {
            ::unlink((folder + "/" + name).c_str());
            // takeLock may just have created a lock file for a cut-off copy, so it is removed
            // again, unless a finished copy of the same id still needs it.
            if (name.ends_with(kLockEnd) || ::access((folder + "/" + id + kCopyEnd).c_str(), F_OK) != 0) {
                ::unlink((folder + "/" + id + kLockEnd).c_str());
            }
            closeEditorFile(lock, lockPathOf(folder, id));
        }
    }
}

std::string madeAtText(int64_t seconds) {
    const time_t when = static_cast<time_t>(seconds);
    struct tm local {};
    char text[32] = "";
    // A time that cannot be converted leaves the text empty, and the question shows the name
    // alone.
    if (localtime_r(&when, &local) != nullptr) {
        std::strftime(text, sizeof text, "%d/%m/%Y %H:%M", &local);
    }
    return text;
}

int ask(const RecoveryCopy& copy) {
    const std::string name = copy.fileName.empty() ? "(senza nome)" : copy.fileName;
    return askQuestion({kRecoveryQuestion, name + "  " + madeAtText(copy.madeAtSeconds)},
                       {{"S", "Ripristina"}, {"N", "Scarta"}, {kKeyEsc, "Chiedi alla prossima partenza"}}, kLater,
                       kLater);
}

// The copy's melody as a score file's records; false for a copy whose
// records no load would take.
bool bringBack(const RecoveryCopy& copy) {
    const size_t records = copy.image.size() / kRecordBytes;
    if (copy.image.size() % kRecordBytes != 0 || records == 0 || records > static_cast<size_t>(kMaxScoreElements)) {
        return false;
    }
    // Everything is decoded into local lists first, so a refused copy leaves the current score
    // untouched.
    std::vector<Note> notes(records);
    std::vector<std::string> texts(records);
    for (size_t i = 0; i < records; ++i) {
        RecordBytes record{};
        std::copy_n(copy.image.begin() + static_cast<ptrdiff_t>(i * kRecordBytes), kRecordBytes, record.begin());
        notes[i] = decodeRecordNote(record);
        texts[i] = decodeRecordText(record);
    }
    // noteCount holds the index of the last element, not their number: 5 records give 4, and the
    // copy loop below runs from 0 to 4.
    const int last = static_cast<int>(records) - 1;
    if (!damagedScoreReason(last, notes[0]).empty()) {
        return false;
    }
    // The directory its editor worked in, so that its name saves where it did.
    if (!copy.directory.empty()) {
        // A directory that no longer exists does not stop the melody from coming back.
        [[maybe_unused]] const int moved = ::chdir(copy.directory.c_str());
    }
    for (Note& note : score.notes) {
        note = Note{};
    }
    for (int i = 0; i <= last; ++i) {
        score.notes[static_cast<size_t>(i)] = notes[static_cast<size_t>(i)];
        score.texts[static_cast<size_t>(i)] = texts[static_cast<size_t>(i)];
    }
    score.noteCount = static_cast<int16_t>(last);
    clearAfterLast();
    nameNewScore(copy.fileName, copy.hostPath);
    // The melody is not in a score file yet; were it left unmodified, recoveryFollowsMelody would
    // remove this editor's copy of it.
    editor.modified = true;
    return true;
}

}  // namespace

bool offerRecoveryCopies(const std::function<bool(const RecoveryCopy&)>& first) {
    const std::string folder = recoveryFolder();
    // The own id is set by startRecovery, which therefore has to run before this.
    if (folder.empty() || ownRecoveryId().empty()) {
        return false;
    }
    removeOldDiscards(folder);
    removeLeftovers(folder);
    std::vector<Offer> offers;
    // Declared after offers, so it is destroyed first, while the vector still exists.
    const HeldLocks held{offers};
    for (const std::string& name : namesIn(folder)) {
        if (!name.ends_with(kCopyEnd) || name.starts_with(".")) {
            continue;
        }
        Offer offer;
        offer.id = name.substr(0, name.size() - kCopyEnd.size());
        offer.lockPath = lockPathOf(folder, offer.id);
        // The own id is tested first, so takeLock is not tried on the lock this editor already
        // holds.
        if (offer.id == ownRecoveryId() || (offer.lock = takeLock(folder, offer.id)) < 0) {
            continue;
        }
        const auto bytes = readWholeFile(folder + "/" + name);
        const auto copy = bytes ? decodeRecoveryCopy(*bytes) : std::nullopt;
        // A copy that cannot be read or decoded is set aside without a question.
        if (!copy) {
            discard(folder, offer.id);
            closeEditorFile(offer.lock, offer.lockPath);
            continue;
        }
        offer.copy = *copy;
        offers.push_back(std::move(offer));
    }
    // With copies made at 100, 200 and 300 and first true for 200 alone, the order is 200, 300,
    // 100.
    std::stable_sort(offers.begin(), offers.end(), [&](const Offer& a, const Offer& b) {
        const bool aFirst = first(a.copy);
        const bool bFirst = first(b.copy);
        return aFirst != bFirst ? aFirst : a.copy.madeAtSeconds > b.copy.madeAtSeconds;
    });
    bool broughtBack = false;
    for (Offer& offer : offers) {
        // Once a melody is back, the remaining copies are just unlocked and stay for the next
        // start.
        if (!broughtBack) {
            const int answer = ask(offer.copy);
            if (answer == kBringBack && bringBack(offer.copy)) {
                broughtBack = true;
                // This editor's own copy stands before the old one goes.
                writeRecoveryCopyNow();
                ::unlink((folder + "/" + offer.id + kCopyEnd).c_str());
                ::unlink((folder + "/" + offer.id + kLockEnd).c_str());
            } else if (answer == kBringBack || answer == kDiscard) {
                // A copy whose records bringBack refuses is treated like one answered with N.
                discard(folder, offer.id);
            }
        }
        closeEditorFile(offer.lock, offer.lockPath);
        // Marks the lock as closed, so that HeldLocks does not close a descriptor number that may
        // by then belong to another file.
        offer.lock = -1;
    }
    return broughtBack;
}
