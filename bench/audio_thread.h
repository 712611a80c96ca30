// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Whether SDL's audio thread runs in this process: the window benchmarks use
// it to tell a resting sound device from an open one.

#include <filesystem>
#include <fstream>
#include <string>

inline bool audioThreadRuns() {
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string name;
        if (std::getline(comm, name) && name.rfind("SDLAudio", 0) == 0) {
            return true;
        }
    }
    return false;
}
