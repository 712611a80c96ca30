// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Failures of the platform layer, which the programs do not trap: they end
// the program with a message naming the failure and a non-zero status.

#include <stdexcept>
#include <string>

enum class FailureKind {
    FileNotFound,
    PathNotFound,
    BadFileName,
    DiskFull,
    DiskNotReady,
    PermissionDenied,
    // A name that leads to something other than a file: DOS has none of
    // these, and reading one could wait for ever (a FIFO) or never end (a
    // device).
    IsDirectory,
    IsFifo,
    IsDevice,
    IsSocket,
    StringTooLong,
    DisplayUnavailable,
    Other,
};

// The standard message for a failure, e.g. "File not found".
const char* failureMessage(FailureKind kind);

class PlatformFailure : public std::runtime_error {
public:
    PlatformFailure(FailureKind kind, const std::string& detail, int systemError = 0);
    FailureKind kind() const { return kind_; }
    const std::string& detail() const { return detail_; }
    // The host's errno behind the failure, 0 when the platform judged it
    // alone (a FIFO refused, a read-only file): the converters say what a
    // failed write was in the system's own words.
    int systemError() const { return systemError_; }

private:
    FailureKind kind_;
    std::string detail_;
    int systemError_;
};

// Raises the failure; the program's main reports it and ends.
[[noreturn]] void platformFailure(FailureKind kind, const std::string& detail = {}, int systemError = 0);

// The end of the program, with an exit status, raised so that a test host can
// catch it and inspect the state.
class ProgramExit : public std::exception {
public:
    explicit ProgramExit(int status) : status_(status) {}
    int status() const { return status_; }
    const char* what() const noexcept override { return "program ended"; }

private:
    int status_;
};
[[noreturn]] void endProgram(int status);

// What main does with a failure: prints "<program>: <message>" on stderr and
// gives the exit status (1).
int reportFatalFailure(const char* program, const PlatformFailure& failure);
