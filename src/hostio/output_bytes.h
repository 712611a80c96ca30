// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A converted file written whole where its output name leads: a regular file
// replaced atomically, or a stream written directly.

#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/dos_files.h"

struct OutputRules {
    // MIDI, WAV and score bytes only garble a terminal: refused on one.
    bool binary = true;
    // The user named the output (-o): a FIFO or a character device there
    // (/dev/null, a terminal) is written directly, and /dev/stdout,
    // /dev/stderr and /dev/fd/N are the program's own descriptors. A name the
    // program made up leads to a regular file only.
    bool named = false;
};

// An output refused before a byte was written; what() says why.
class OutputRefused : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// hostPath "-" is standard output. A regular file is replaced whole (a
// failure leaves the old one as it was and nothing half-written), a
// symbolic link of another user in a shared folder is refused
// (protected_link.h), and so is anything but a file where rules do not let a
// stream be written. A failed write to a regular file behind standard
// output takes back what it wrote. Raises PlatformFailure (with the
// system's errno where it gave one) or OutputRefused.
void writeOutputBytes(const std::string& hostPath, const std::string& name, std::string_view bytes,
                      const OutputRules& rules);
// The same for output made piece by piece as it is written (ByteChunks,
// dos_files.h), never held whole. A failure while the pieces come leaves
// what writeOutputBytes leaves; a stream keeps what reached it.
void writeOutputStream(const std::string& hostPath, const std::string& name, const ByteChunks& chunks,
                       const OutputRules& rules);
