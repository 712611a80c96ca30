// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A converter's input read whole into memory: a regular file, or a stream
// (standard input, a FIFO the user named) read to its end as cat reads it.

#include <cstddef>
#include <cstdint>
#include <string>

// Whether a FIFO at the path is read. Only a name the user gave as it is may
// lead to one: through a completed name or a DOS name it is refused at once,
// before the program could wait for a writer.
enum class StreamUse { Refuse, Read };

struct InputBytes {
    std::string bytes;    // the first limitBytes + 1 at most
    int64_t lengthBytes;  // a file's whole length; for a stream, how much was read
    bool stream = false;
};

// hostPath "-" is standard input. Raises PlatformFailure for a missing or
// unreadable file and for anything that is no file (a directory, a device, a
// socket, a FIFO unless streams are read); failures name `name`. Reading
// stops once more than limitBytes have come.
InputBytes readInputBytes(const std::string& hostPath, const std::string& name, std::size_t limitBytes,
                          StreamUse streams);
