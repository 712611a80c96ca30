// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Speaker output through an SDL audio device, and the clock the speaker runs
// by. The device is open only while something sounds and for a moment
// after; at rest no audio thread runs. While it is open the clock follows
// the samples the device has taken, so waiting and sounding agree; at rest,
// or without sound at all, the clock goes on by the wall clock and tones
// are silent.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>

class SdlAudio {
public:
    // Nothing starts before the first sound: SDL's audio system and the
    // device open with it. Without them the audio stays silent.
    explicit SdlAudio(bool wantSound);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool sounding() const;  // tones can be heard, as far as is known
    int sampleRate() const;
    int bufferFrames() const;

    // Seconds since the audio started; never goes backwards.
    double nowSeconds();
    void startTone(int frequencyHz, double startSeconds, double endSeconds);
    void cutTone(double atSeconds);
    void beep();

    // Closes the device once all that was asked for has sounded and a
    // moment more has passed.
    void restIfQuiet();
    // How long until restIfQuiet would close the device; infinite at rest.
    double secondsUntilRest();

    // Told, on the audio thread, when the device is handed the first sample
    // of a sound after silence (for measurements). Set it before any sound.
    void setOnsetObserver(std::function<void(std::chrono::steady_clock::time_point)> observer);

private:
    struct State;
    std::unique_ptr<State> state_;
};
