// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/platform_failure.h"

#include <cstdio>

// Turns kinds of failure into messages and raises them as exceptions. Neither platformFailure nor
// endProgram exits by itself: both throw, so the stack unwinds to whoever catches them. The full
// text is put together once, when a PlatformFailure is built, and reportFatalFailure prints it
// through what().
const char* failureMessage(FailureKind kind) {
    switch (kind) {
        case FailureKind::FileNotFound:
            return "File not found";
        case FailureKind::PathNotFound:
            return "Path not found";
        case FailureKind::BadFileName:
            return "Bad file name";
        case FailureKind::DiskFull:
            return "Disk full";
        case FailureKind::DiskNotReady:
            return "Disk not ready";
        case FailureKind::PermissionDenied:
            return "Permission denied";
        case FailureKind::IsDirectory:
            return "Not a file (a directory)";
        case FailureKind::IsFifo:
            return "Not a file (a FIFO)";
        case FailureKind::IsDevice:
            return "Not a file (a device)";
        case FailureKind::IsSocket:
            return "Not a file (a socket)";
        case FailureKind::StringTooLong:
            return "String too long";
        case FailureKind::DisplayUnavailable:
            return "No display available";
        case FailureKind::Other:
            // Leaves the switch for the general message below, which also serves a value outside
            // the list. Having no default lets a compiler warn when a new kind lacks a case.
            break;
    }
    return "Device I/O error";
}

namespace {

std::string fullMessage(FailureKind kind, const std::string& detail) {
    std::string message = failureMessage(kind);
    // With the detail "A.TXT" the result is "File not found: A.TXT"; without one no colon is left
    // hanging.
    if (!detail.empty()) {
        message += ": " + detail;
    }
    return message;
}

}  // namespace

// Kind and detail are stored beside the finished text, so a catcher can act on them without taking
// the message apart.
PlatformFailure::PlatformFailure(FailureKind kind, const std::string& detail, int systemError)
    : std::runtime_error(fullMessage(kind, detail)), kind_(kind), detail_(detail), systemError_(systemError) {}

void platformFailure(FailureKind kind, const std::string& detail, int systemError) {
    throw PlatformFailure(kind, detail, systemError);
}

void endProgram(int status) {
    // ProgramExit is not a PlatformFailure, so a handler for failures lets it pass.
    throw ProgramExit(status);
}

int reportFatalFailure(const char* program, const PlatformFailure& failure) {
    std::fprintf(stderr, "%s: %s\n", program, failure.what());
    return 1;
}
