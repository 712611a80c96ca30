// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's host in a web page: the frame in a canvas, the keyboard and
// mouse of the page into the emulated BIOS buffer and mouse driver, the
// speaker through Web Audio, and the page's clock. Every wait lets the
// browser run, so the page never freezes and an idle editor costs nothing.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/host.h"

// What the page shows beside the picture: unsaved changes, the file name.
struct ScoreState {
    bool modified = false;
    std::string fileName;

    bool operator==(const ScoreState&) const = default;
};

class WebHost : public Host {
public:
    WebHost();
    ~WebHost() override;
    WebHost(const WebHost&) = delete;
    WebHost& operator=(const WebHost&) = delete;

    // Asked at every poll; the page hears of each change.
    void setScoreStateQuery(std::function<ScoreState()> query);

    void inputPolled(bool found) override;
    double nowSeconds() override;
    void waitUntil(double seconds) override;
    void startTone(int frequencyHz, double startSeconds, double endSeconds) override;
    double toneLeadSeconds() override;
    void cutTone(double atSeconds) override;
    void beep() override;
    void presentFrame() override;
    void titleChanged(const std::string& title) override;
    void textFieldShown(bool shown) override;
    bool takeSharedLock(const std::string& name, bool exclusive) override;
    void releaseSharedLock(const std::string& name) override;

private:
    struct State;
    std::unique_ptr<State> state_;
};
