// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The editor's host on a real desktop: a window for the frame, the keyboard
// and mouse into the emulated BIOS buffer and mouse driver, the speaker
// through the sound card, and a clock that follows the sound.

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/host.h"

struct SdlHostOptions {
    bool window = true;  // without one, only the clock and the sound
    bool sound = true;
};

// What a presented frame answered: when it reached the screen, and when the
// oldest input it may answer arrived.
struct PresentedFrame {
    std::chrono::steady_clock::time_point presentedAt;
    std::optional<std::chrono::steady_clock::time_point> inputAt;
};

// A sound that began after silence: when the audio device was handed its
// first sample, and when the latest input before it arrived.
struct SoundedTone {
    std::chrono::steady_clock::time_point soundedAt;
    std::optional<std::chrono::steady_clock::time_point> inputAt;
};

class SdlHost : public Host {
public:
    // Throws PlatformFailure (DisplayUnavailable) when a window is wanted
    // and there is no display.
    explicit SdlHost(SdlHostOptions options = {});
    ~SdlHost() override;
    SdlHost(const SdlHost&) = delete;
    SdlHost& operator=(const SdlHost&) = delete;

    // Told of every frame presented (for measurements).
    void setPresentObserver(std::function<void(const PresentedFrame&)> observer);
    // Told, on the audio thread, of every sound that begins (for
    // measurements). Set it before anything sounds.
    void setToneObserver(std::function<void(const SoundedTone&)> observer);
    // The same as closing the window (an end request the program answers);
    // may be called from any thread.
    void requestClose();
    bool sounding() const;
    int sampleRate() const;  // of the sound, when sounding

    void inputPolled(bool found) override;
    double nowSeconds() override;
    void waitUntil(double seconds) override;
    void startTone(int frequencyHz, double startSeconds, double endSeconds) override;
    double toneLeadSeconds() override;
    void cutTone(double atSeconds) override;
    void beep() override;
    void presentFrame() override;
    void wake() override;
    void titleChanged(const std::string& title) override;

private:
    struct State;
    std::unique_ptr<State> state_;
};
