// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A command-line program's run with what it wrote to stdout and stderr, as
// users see them.

#include <gtest/gtest.h>

#include <functional>
#include <string>

struct CapturedRun {
    int status;
    std::string out;
    std::string err;
};

inline CapturedRun captureRun(const std::function<int()>& run) {
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    const int status = run();
    std::string out = testing::internal::GetCapturedStdout();
    std::string err = testing::internal::GetCapturedStderr();
    return CapturedRun{status, std::move(out), std::move(err)};
}
