// SPDX-License-Identifier: GPL-3.0-or-later
// Plays a melody through the SDL host's speaker and checks what the audio
// device received. Run with SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=FILE so
// the samples land in FILE:
//
//   window_audio_probe FILE
//
// Notes are sounded as the editor sounds them (the tone, then one clock tick
// of silence). Every onset must fall on the sample the melody's own clock
// gives, however long it runs, each pitch must be right, and tones shorter
// than two ticks must follow each other with no gap. Then the device must
// come to rest, and the melody played again on a device opened anew must be
// just as right.

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "audio_thread.h"
#include "host/sdl/sdl_host.h"
#include "platform/platform_failure.h"
#include "platform/speaker.h"

namespace {

struct Note {
    int frequencyHz;
    double ticks;
};

constexpr int16_t kLoud = 4000;
constexpr int16_t kQuiet = 300;

// The editor's note: a long one gives up its last tick to silence.
void playNote(const Note& note) {
    if (note.ticks >= 2.0) {
        speakerTone(note.frequencyHz, static_cast<float>(note.ticks - 1.0));
        speakerTone(0, 1.0f);
    } else {
        speakerTone(note.frequencyHz, static_cast<float>(note.ticks));
    }
}

// Where each note should start, in seconds after the first, as the speaker
// adds the lengths up.
std::vector<double> expectedOnsets(const std::vector<Note>& melody) {
    std::vector<double> onsets;
    double at = 0.0;
    for (const Note& note : melody) {
        onsets.push_back(at);
        if (note.ticks >= 2.0) {
            at += static_cast<double>(static_cast<float>(note.ticks - 1.0)) / kClockTicksPerSecond;
            at += 1.0 / kClockTicksPerSecond;
        } else {
            at += static_cast<double>(static_cast<float>(note.ticks)) / kClockTicksPerSecond;
        }
    }
    return onsets;
}

bool quietFrom(const std::vector<int16_t>& s, size_t at, size_t count) {
    for (size_t i = at; i < at + count && i < s.size(); ++i) {
        if (std::abs(s[i]) > kQuiet) {
            return false;
        }
    }
    return true;
}

// Onsets: the first loud sample after at least 16 quiet ones. The
// band-limited edge rises over a few samples, half way on the tone's first
// one: the samples of the rise before that are neither quiet nor loud.
std::vector<size_t> findOnsets(const std::vector<int16_t>& s) {
    std::vector<size_t> onsets;
    size_t quiet = 16;
    for (size_t i = 0; i < s.size(); ++i) {
        if (std::abs(s[i]) <= kQuiet) {
            ++quiet;
        } else if (std::abs(s[i]) > kLoud) {
            if (quiet >= 16) {
                onsets.push_back(i);
            }
            quiet = 0;
        }
    }
    return onsets;
}

// Frequency from the rising zero crossings between two sample indices.
double measuredHz(const std::vector<int16_t>& s, size_t from, size_t to, int rate) {
    std::vector<double> crossings;
    for (size_t i = from + 1; i < to && i < s.size(); ++i) {
        if (s[i - 1] < 0 && s[i] >= 0) {
            crossings.push_back(static_cast<double>(i - 1) + s[i - 1] / static_cast<double>(s[i - 1] - s[i]));
        }
    }
    if (crossings.size() < 3) {
        return 0.0;
    }
    return static_cast<double>(crossings.size() - 1) * rate / (crossings.back() - crossings.front());
}

// Checks the samples the device received for the melody.
bool recordedRight(const char* path, const std::vector<Note>& melody, const std::vector<Note>& run, int rate,
                   const char* what) {
    std::ifstream file(path, std::ios::binary);
    std::vector<int16_t> samples;
    int16_t sample = 0;
    while (file.read(reinterpret_cast<char*>(&sample), sizeof sample)) {
        samples.push_back(sample);
    }
    const std::vector<size_t> onsets = findOnsets(samples);
    const std::vector<double> expected = expectedOnsets(melody);
    // The run of short tones has one onset only: the notes follow each other
    // without a quiet sample between them.
    const size_t runFirst = 40;
    const size_t wantedOnsets = melody.size() - (run.size() - 1) - 1;
    std::printf("%zu samples at %d Hz, %zu onsets (want %zu)\n", samples.size(), rate, onsets.size(), wantedOnsets);
    if (onsets.size() != wantedOnsets) {
        std::printf("FAIL: wrong number of onsets\n");
        return false;
    }
    bool ok = true;
    double worstSamples = 0.0;
    for (size_t n = 0, o = 0; n < melody.size(); ++n) {
        if ((n > runFirst && n < runFirst + run.size()) || melody[n].frequencyHz == 0) {
            continue;  // inside the gapless run, or a rest
        }
        const double want = expected[n] * rate + static_cast<double>(onsets[0]);
        const double error = static_cast<double>(onsets[o]) - want;
        worstSamples = std::max(worstSamples, std::abs(error));
        if (std::abs(error) > 1.0) {
            std::printf("FAIL: note %zu starts at sample %zu, %.1f samples off\n", n, onsets[o], error);
            ok = false;
        }
        const double toneTicks = melody[n].ticks >= 2.0 ? melody[n].ticks - 1.0 : melody[n].ticks;
        const auto length = static_cast<size_t>(toneTicks / kClockTicksPerSecond * rate);
        const double hz = measuredHz(samples, onsets[o], onsets[o] + length * 9 / 10, rate);
        if (n != runFirst && std::abs(hz - melody[n].frequencyHz) > melody[n].frequencyHz * 0.005) {
            std::printf("FAIL: note %zu sounds at %.2f Hz, not %d Hz\n", n, hz, melody[n].frequencyHz);
            ok = false;
        }
        ++o;
    }
    // Inside the run, each tone at its pitch and no silence between them.
    for (size_t k = 0; k < run.size(); ++k) {
        const size_t from = onsets[runFirst] +
                            static_cast<size_t>(std::nearbyint((expected[runFirst + k] - expected[runFirst]) * rate));
        const size_t to = from + static_cast<size_t>(run[k].ticks / kClockTicksPerSecond * rate);
        const double hz = measuredHz(samples, from + 48, to - 48, rate);
        if (std::abs(hz - run[k].frequencyHz) > run[k].frequencyHz * 0.01) {
            std::printf("FAIL: short tone %zu sounds at %.2f Hz, not %d Hz\n", k, hz, run[k].frequencyHz);
            ok = false;
        }
        for (size_t i = from; i + 8 < to; i += 8) {
            if (quietFrom(samples, i, 16)) {
                std::printf("FAIL: a gap inside the run of short tones at sample %zu\n", i);
                ok = false;
                break;
            }
        }
    }
    const double seconds = expected.back();
    std::printf("%s: %s: %zu notes over %.2f s, every onset within %.0f sample(s) of the melody's clock\n",
                ok ? "PASS" : "FAIL", what, melody.size(), seconds, worstSamples);
    return ok;
}

void playMelody(SdlHost& host, const std::vector<Note>& melody) {
    host.waitUntil(host.nowSeconds() + 0.2);
    speakerTone(0, 2.0f);
    for (const Note& note : melody) {
        playNote(note);
    }
    host.waitUntil(speakerBusyUntil() + 0.3);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=FILE %s FILE\n", argv[0]);
        return 2;
    }
    const char* path = argv[1];
    // A tempo-250 melody (quarter 4.368 ticks) with dotted and short
    // values, then a run of sixteenth notes at 1.092 ticks with no gaps.
    std::vector<Note> melody;
    const int pitches[] = {262, 294, 330, 349, 392, 440, 494, 523};
    const double lengths[] = {4.368, 2.184, 6.552, 8.736, 3.276};
    for (int i = 0; i < 40; ++i) {
        melody.push_back({pitches[i % 8], lengths[i % 5]});
    }
    const std::vector<Note> run = {{523, 1.092}, {659, 1.092}, {784, 1.092}, {1047, 1.092}};
    melody.insert(melody.end(), run.begin(), run.end());
    melody.push_back({0, 2.184});  // a rest: silence, no onset
    melody.push_back({440, 4.368});

    bool ok = true;
    try {
        SdlHost host({.window = false, .sound = true});
        installHost(&host);
        resetSpeaker();
        playMelody(host, melody);
        // The device opens with the first tone; only then is it known.
        if (!host.sounding()) {
            std::fprintf(stderr, "FAIL: no audio device opened (is SDL_AUDIODRIVER=disk set?)\n");
            return 1;
        }
        ok = recordedRight(path, melody, run, host.sampleRate(), "the first melody");
        // Once everything has sounded, the device rests; the clock goes on,
        // and the same melody again, on a device opened anew (which starts
        // the file afresh), keeps every onset on its sample.
        host.waitUntil(speakerBusyUntil() + 2.5);
        if (audioThreadRuns()) {
            std::printf("FAIL: the audio device still runs 2.5 s after the last tone\n");
            ok = false;
        }
        playMelody(host, melody);
        ok = recordedRight(path, melody, run, host.sampleRate(), "the melody after the device rested") && ok;
        installHost(nullptr);
    } catch (const PlatformFailure& failure) {
        std::fprintf(stderr, "FAIL: %s\n", failure.what());
        return 1;
    }
    return ok ? 0 : 1;
}
