// SPDX-License-Identifier: GPL-3.0-or-later
#include "files/recovery_copy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>

namespace {

// The first line tells a recovery copy from anything else in the folder;
// the last one, "end", that the copy is whole.
constexpr std::string_view kFirstLine = "CANTOVA RECUPERO 1\n";
constexpr std::string_view kEndLine = "end\n";
constexpr mode_t kPrivateFile = 0600;

// write may take fewer bytes than it was given, so the view shrinks by what was taken until
// nothing is left; empty input succeeds without a call.
bool writeAll(int descriptor, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
        if (written < 0 && errno == EINTR) {
            continue;
        }
        // A zero result counts as failure too: it makes no progress, and retrying it could loop
        // for ever.
        if (written <= 0) {
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(written));
    }
    return true;
}

// The value of "key=value\n" at the front of rest, which then starts after it.
std::optional<std::string> takeField(std::string_view& rest, std::string_view key) {
    // Text shorter than the key already fails the first comparison, so the second substr is not
    // reached with a start beyond the end of rest.
    if (rest.substr(0, key.size()) != key || rest.substr(key.size(), 1) != "=") {
        return std::nullopt;
    }
    const size_t end = rest.find('\n');
    if (end == std::string_view::npos) {
        return std::nullopt;
    }
    // With "bytes=250\n" the key has 5 characters and the line end is at 9, so the value starts at
    // 6 and is 9 - 5 - 1 = 3 long.
    std::string value(rest.substr(key.size() + 1, end - key.size() - 1));
    rest.remove_prefix(end + 1);
    return value;
}

}  // namespace

// Text fields end at a line's end: a name or path holding one is refused by
// the reader, never misread.
std::string encodeRecoveryCopy(const RecoveryCopy& copy) {
    std::string bytes(kFirstLine);
    bytes += "name=" + copy.fileName + "\n";
    bytes += "path=" + copy.hostPath + "\n";
    bytes += "dir=" + copy.directory + "\n";
    bytes += "time=" + std::to_string(copy.madeAtSeconds) + "\n";
    // The count lets the image hold any bytes, line ends included; it has to be the last field,
    // since the reader takes what follows as the image.
    bytes += "bytes=" + std::to_string(copy.image.size()) + "\n";
    bytes += copy.image;
    bytes += kEndLine;
    return bytes;
}

std::optional<RecoveryCopy> decodeRecoveryCopy(std::string_view bytes) {
    if (bytes.substr(0, kFirstLine.size()) != kFirstLine) {
        return std::nullopt;
    }
    std::string_view rest = bytes.substr(kFirstLine.size());
    RecoveryCopy copy;
    // Each takeField moves rest past its line, so the fields are read in the order
    // encodeRecoveryCopy writes them. A missing one turns the later ones into nullopt, which is
    // why testing size alone covers all five.
    const auto name = takeField(rest, "name");
    const auto path = name ? takeField(rest, "path") : std::nullopt;
    const auto directory = path ? takeField(rest, "dir") : std::nullopt;
    const auto time = directory ? takeField(rest, "time") : std::nullopt;
    const auto size = time ? takeField(rest, "bytes") : std::nullopt;
    if (!size) {
        return std::nullopt;
    }
    size_t imageBytes = 0;
    const auto [sizeEnd, sizeError] = std::from_chars(size->data(), size->data() + size->size(), imageBytes);
    const auto [timeEnd, timeError] = std::from_chars(time->data(), time->data() + time->size(), copy.madeAtSeconds);
    // from_chars stops at the first character that is no digit, so the end pointers are compared
    // as well: "12x" is refused. For bytes=250 exactly 254 bytes must remain, the image and the 4
    // of the end line; a copy cut short or with more behind it fails.
    if (sizeError != std::errc{} || sizeEnd != size->data() + size->size() || timeError != std::errc{} ||
        timeEnd != time->data() + time->size() || rest.size() != imageBytes + kEndLine.size() ||
        rest.substr(imageBytes) != kEndLine) {
        return std::nullopt;
    }
    copy.fileName = *name;
    copy.hostPath = *path;
    copy.directory = *directory;
    copy.image = std::string(rest.substr(0, imageBytes));
    return copy;
}

bool writeFileAtomically(const std::string& folder, const std::string& name, std::string_view bytes) {
    // For a1B2c3.rec this gives a hidden name such as .a1B2c3.rec.k9QzT0. removeLeftovers in
    // recovery_offers.cpp recognises files cut off by a kill by this shape, so the two must change
    // together.
    std::string temporary = folder + "/." + name + ".XXXXXX";
    const int descriptor = ::mkostemp(temporary.data(), O_CLOEXEC);
    if (descriptor < 0) {
        return false;
    }
    // The bytes are synced before the rename; otherwise a crash could leave the final name on a
    // file whose contents never reached the disk.
    const bool written =
        ::fchmod(descriptor, kPrivateFile) == 0 && writeAll(descriptor, bytes) && ::fsync(descriptor) == 0;
    // close stands first so that the descriptor is released even when writing failed.
    if (::close(descriptor) != 0 || !written || ::rename(temporary.c_str(), (folder + "/" + name).c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    // The new name reaches the disk with its folder.
    const int folderDescriptor = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // The file already has its final name here, so a folder that cannot be opened does not turn
    // the result into a failure.
    if (folderDescriptor >= 0) {
        ::fsync(folderDescriptor);
        ::close(folderDescriptor);
    }
    return true;
}

std::optional<std::string> readWholeFile(const std::string& path) {
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    for (;;) {
        const ssize_t got = ::read(descriptor, buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            ::close(descriptor);
            return std::nullopt;
        }
        // Zero is the end of the file; an empty file therefore gives an empty string, not nullopt.
        if (got == 0) {
            break;
        }
        bytes.append(buffer, static_cast<size_t>(got));
    }
    ::close(descriptor);
    return bytes;
}
