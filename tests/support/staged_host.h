// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A headless host whose script grows in stages: each time the program waits
// with nothing left to read, the next stage runs; it may change files behind
// the editor's back, send a signal or add keys.

#include <functional>
#include <vector>

#include "host/headless/headless_host.h"

class StagedHost : public HeadlessHost {
public:
    std::vector<std::function<void(StagedHost&)>> stages;

protected:
    void scriptWanted() override {
        if (!stages.empty()) {
            auto stage = stages.front();
            stages.erase(stages.begin());
            stage(*this);
        }
    }
};
