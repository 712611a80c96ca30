// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/recovery_writer.h"

#include <dirent.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <span>

#include "core/score_model.h"
#include "files/load_save.h"
#include "files/recovery_copy.h"
#include "files/recovery_folder.h"
#include "files/score_records.h"
#include "platform/editor_locks.h"
#include "platform/host_paths.h"

#ifndef CANTOVA_NO_THREADS
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

namespace {

const std::string kLockEnd = ".lock";
const std::string kCopyEnd = ".rec";

// A change waits for the moment the editor has answered its key and waits
// for the next: the snapshot costs nothing between a key and its frame.
constexpr auto kLongestPostponement = std::chrono::milliseconds(500);
bool changeWaiting = false;
std::chrono::steady_clock::time_point changedAt;

bool enabled = false;
std::string folder;
std::string id;
int lockDescriptor = -1;

std::string copyName() {
    return id + kCopyEnd;
}

RecoveryCopy snapshot() {
    RecoveryCopy copy;
    copy.fileName = editor.fileName;
    copy.directory = hostWorkingDirectory();
    copy.hostPath = absoluteHostPath(boundHostPath());
    copy.madeAtSeconds = static_cast<int64_t>(std::time(nullptr));
    const size_t elements = static_cast<size_t>(std::clamp<int>(score.noteCount, 0, kMaxNotes)) + 1;
    copy.image = encodeScoreImage(std::span<const Note>(score.notes.data(), elements),
                                  std::span<const std::string>(score.texts.data(), elements));
    return copy;
}

// Only the writer (or, without threads, the program) calls these two.
bool copyOnDisk = false;
void putOnDisk(const RecoveryCopy& copy) {
    copyOnDisk = writeFileAtomically(folder, copyName(), encodeRecoveryCopy(copy)) || copyOnDisk;
}
void takeOffDisk() {
    if (::unlink((folder + "/" + copyName()).c_str()) == 0 || errno == ENOENT) {
        copyOnDisk = false;
    }
}

#ifndef CANTOVA_NO_THREADS

// The program hands the latest snapshot over and goes on at once; the
// writer keeps only the newest one waiting, and rests a moment between
// writes so that fast typing costs a write every so often, not one a key.
constexpr auto kRest = std::chrono::milliseconds(250);

std::mutex waiting;  // guards pending, stopping and flushing
std::condition_variable changed;
std::optional<RecoveryCopy> pending;
bool stopping = false;
bool busy = false;
std::mutex onDisk;  // held while the copy's file is written or removed
std::thread writer;

void writerLoop() {
    std::unique_lock lock(waiting);
    for (;;) {
        changed.wait(lock, [] { return pending.has_value() || stopping; });
        if (!pending) {
            return;
        }
        RecoveryCopy copy = std::move(*pending);
        pending.reset();
        busy = true;
        lock.unlock();
        {
            const std::lock_guard disk(onDisk);
            putOnDisk(copy);
        }
        lock.lock();
        busy = false;
        changed.notify_all();
        changed.wait_for(lock, kRest, [] { return stopping; });
    }
}

void hand(RecoveryCopy copy) {
    {
        const std::lock_guard lock(waiting);
        pending = std::move(copy);
    }
    changed.notify_all();
}

// Waits for whatever is written or waiting to be on disk.
void flush() {
    std::unique_lock lock(waiting);
    changed.wait(lock, [] { return (!pending && !busy) || !writer.joinable(); });
}

void forget() {
    {
        const std::lock_guard lock(waiting);
        pending.reset();
    }
    const std::lock_guard disk(onDisk);
    takeOffDisk();
}

void startWriter() {
    stopping = false;
    writer = std::thread(writerLoop);
}

void stopWriter() {
    if (!writer.joinable()) {
        return;
    }
    {
        const std::lock_guard lock(waiting);
        stopping = true;
    }
    changed.notify_all();
    writer.join();
    // A snapshot handed over as the writer stopped is still written.
    if (pending) {
        putOnDisk(*pending);
        pending.reset();
    }
}

#else

// Without threads the copy is written at the change itself.
void hand(const RecoveryCopy& copy) {
    putOnDisk(copy);
}
void flush() {}
void forget() {
    takeOffDisk();
}
void startWriter() {}
void stopWriter() {}

#endif

// Reads a whole small file from a descriptor.
std::string contentsOf(int descriptor) {
    std::string text;
    char buffer[4096];
    off_t offset = 0;
    for (;;) {
        const ssize_t got = ::pread(descriptor, buffer, sizeof buffer, offset);
        if (got <= 0) {
            return text;
        }
        text.append(buffer, static_cast<size_t>(got));
        offset += got;
    }
}

}  // namespace

void enableRecovery(bool on) {
    enabled = on;
}

bool recoveryEnabled() {
    return enabled;
}

void startRecovery() {
    if (!enabled || lockDescriptor >= 0) {
        return;
    }
    folder = madeRecoveryFolder();
    if (folder.empty()) {
        return;
    }
    std::string lockPath = folder + "/XXXXXX" + kLockEnd;
    const int descriptor = ::mkostemps(lockPath.data(), static_cast<int>(kLockEnd.size()), O_CLOEXEC);
    if (descriptor < 0) {
        return;
    }
    if (!lockEditorFile(descriptor, lockPath, true)) {
        closeEditorFile(descriptor, lockPath);
        ::unlink(lockPath.c_str());
        return;
    }
    lockDescriptor = descriptor;
    const std::string name = lockPath.substr(folder.size() + 1);
    id = name.substr(0, name.size() - kLockEnd.size());
    copyOnDisk = false;
    startWriter();
}

void finishRecovery() {
    if (lockDescriptor < 0) {
        return;
    }
    recoveryAtRest(true);
    stopWriter();
    // A lock file without a copy tells nothing any more; with one it stays,
    // unlocked, beside the copy it belongs to.
    if (!copyOnDisk) {
        ::unlink((folder + "/" + id + kLockEnd).c_str());
    }
    closeEditorFile(lockDescriptor, folder + "/" + id + kLockEnd);
    lockDescriptor = -1;
    id.clear();
}

void recoveryFollowsMelody() {
    if (lockDescriptor < 0) {
        return;
    }
    if (editor.modified) {
        if (!changeWaiting) {
            changeWaiting = true;
            changedAt = std::chrono::steady_clock::now();
        }
    } else {
        changeWaiting = false;
        forget();
    }
}

void recoveryAtRest(bool idle) {
    if (!changeWaiting) {
        return;
    }
    // Keys that keep coming (a key held down) still let a copy through
    // every so often.
    if (!idle && std::chrono::steady_clock::now() - changedAt < kLongestPostponement) {
        return;
    }
    changeWaiting = false;
    if (lockDescriptor >= 0 && editor.modified) {
        hand(snapshot());
    }
}

void writeRecoveryCopyNow() {
    if (lockDescriptor < 0) {
        return;
    }
    changeWaiting = false;
    hand(snapshot());
    flush();
}

void dropRecoveryCopy() {
    changeWaiting = false;
    if (lockDescriptor >= 0) {
        forget();
    }
}

std::string ownRecoveryId() {
    return id;
}

void recordOpenFile(const std::string& hostPath) {
    if (lockDescriptor < 0) {
        return;
    }
    const std::string path = hostPath.empty() ? std::string{} : resolvedHostPath(absoluteHostPath(hostPath));
    if (::ftruncate(lockDescriptor, 0) == 0 && !path.empty()) {
        [[maybe_unused]] const ssize_t written = ::pwrite(lockDescriptor, path.data(), path.size(), 0);
    }
}

bool openInAnotherEditor(const std::string& hostPath) {
    const std::string where = recoveryFolder();
    if (where.empty() || hostPath.empty()) {
        return false;
    }
    const std::string wanted = resolvedHostPath(absoluteHostPath(hostPath));
    DIR* listing = ::opendir(where.c_str());
    if (listing == nullptr) {
        return false;
    }
    bool found = false;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string name = entry->d_name;
        if (name.size() <= kLockEnd.size() || !name.ends_with(kLockEnd) || name == id + kLockEnd) {
            continue;
        }
        const std::string path = where + "/" + name;
        const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            continue;
        }
        // A lock nobody holds belongs to an editor that is gone.
        if (!lockEditorFile(descriptor, path, false)) {
            found = found || contentsOf(descriptor) == wanted;
        }
        closeEditorFile(descriptor, path);
    }
    ::closedir(listing);
    return found;
}
