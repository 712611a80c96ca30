// SPDX-License-Identifier: GPL-3.0-or-later
#include "wav/melody_tones.h"

#include <algorithm>
#include <utility>

#include "core/builtin_tables.h"
#include "core/score_model.h"
#include "platform/host.h"
#include "platform/power_on.h"
#include "play/playback.h"

namespace {

// A clock that jumps to whatever time it is asked to wait for, and a log of
// the tones with their cuts, as a speaker that is never late would sound them.
class ToneRecorder : public Host {
public:
    double nowSeconds() override { return clock_; }
    void waitUntil(double seconds) override { clock_ = std::max(clock_, seconds); }
    void startTone(int frequencyHz, double startSeconds, double endSeconds) override {
        tones_.push_back({startSeconds, endSeconds, frequencyHz});
    }
    void cutTone(double atSeconds) override {
        if (!tones_.empty() && tones_.back().endSeconds > atSeconds) {
            tones_.back().endSeconds = std::max(tones_.back().startSeconds, atSeconds);
        }
    }
    std::vector<MelodyTone> takeTones() { return std::move(tones_); }

private:
    double clock_ = 0.0;
    std::vector<MelodyTone> tones_;
};

// The tiny PC never keeps a host that is gone, however playing ends.
struct HostInstalled {
    explicit HostInstalled(Host& host) {
        // No mouse: nothing but the melody reaches the poll between notes.
        powerOn(host, false);
    }
    ~HostInstalled() { installHost(nullptr); }
    HostInstalled(const HostInstalled&) = delete;
    HostInstalled& operator=(const HostInstalled&) = delete;
};

}  // namespace

std::vector<MelodyTone> melodyTones(std::span<const Note> elements) {
    ToneRecorder recorder;
    const HostInstalled installed(recorder);
    // The pitches come from the table the editor builds at start-up.
    readFrequencyTable();
    for (Note& note : score.notes) {
        note = Note{};
    }
    const size_t count = std::min(elements.size(), score.notes.size());
    std::copy_n(elements.begin(), count, score.notes.begin());
    score.noteCount = static_cast<int16_t>(count > 0 ? count - 1 : 0);
    // As a load does: the header brings the clef and the tempo.
    score.clef = score.notes[0].reserved;
    score.tempo = score.notes[0].value;
    clearAfterLast();
    playFrom(1);
    std::vector<MelodyTone> tones = recorder.takeTones();
    // A tone cut to nothing leaves no sound.
    std::erase_if(tones, [](const MelodyTone& tone) { return tone.endSeconds <= tone.startSeconds; });
    return tones;
}
