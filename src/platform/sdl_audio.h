#pragma once
// Speaker output through an SDL audio device, and the clock the speaker runs
// by. While the device is open the clock follows the samples the device has
// taken, so waiting and sounding agree; without a device the clock is the
// wall clock and tones are silent.

#include <cstdint>
#include <memory>

class SdlAudio {
public:
    // Opens the default output device; failing that, stays silent.
    explicit SdlAudio(bool wantSound);
    ~SdlAudio();
    SdlAudio(const SdlAudio&) = delete;
    SdlAudio& operator=(const SdlAudio&) = delete;

    bool sounding() const;  // a device is open
    int sampleRate() const;
    int bufferFrames() const;

    // Seconds since the audio started; never goes backwards.
    double nowSeconds();
    void startTone(int frequencyHz, double startSeconds, double endSeconds);
    void cutTone(double atSeconds);
    void beep();

private:
    struct State;
    std::unique_ptr<State> state_;
};
