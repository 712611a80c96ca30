// SPDX-License-Identifier: GPL-3.0-or-later
// The editor in a real window (DISPLAY must be set, e.g. under Xvfb), with
// keys typed through the X server by xdotool:
//
//   window_latency start      prints "presented NS" (steady clock) at the
//                             first frame, then ends
//   window_latency keys N     N Down keys in the command menu; prints
//                             "key_to_frame_ms MS" for each frame answering
//                             a key
//   window_latency tones N    note entry, then N Space keys, each after the
//                             audio device has come to rest; prints
//                             "key_to_tone_ms MS" from each key to the
//                             moment the device was handed the note's first
//                             sample, and "rested 1" when the device was at
//                             rest before the key

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio_thread.h"
#include "core/startup.h"
#include "host/sdl/sdl_host.h"
#include "platform/platform_failure.h"
#include "platform/power_on.h"

namespace {

using Clock = std::chrono::steady_clock;

double msBetween(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
}

bool key(const char* name) {
    return std::system((std::string("xdotool key ") + name).c_str()) == 0;
}

void pause(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
}

}  // namespace

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const int count = argc > 2 ? std::atoi(argv[2]) : 0;
    if (mode != "start" && mode != "keys" && mode != "tones") {
        std::fprintf(stderr, "usage: %s start|keys N|tones N\n", argv[0]);
        return 2;
    }
    std::mutex mutex;
    std::atomic<bool> shown{false};
    std::vector<std::string> lines;
    int answers = 0;
    int sounded = 0;
    bool typedAll = true;

    try {
        SdlHost host;
        host.setPresentObserver([&](const PresentedFrame& frame) {
            std::lock_guard lock(mutex);
            if (!shown) {
                const auto ns =
                    std::chrono::duration_cast<std::chrono::nanoseconds>(frame.presentedAt.time_since_epoch());
                lines.push_back("presented " + std::to_string(ns.count()));
                shown = true;
            } else if (frame.inputAt && mode == "keys") {
                lines.push_back("key_to_frame_ms " + std::to_string(msBetween(*frame.inputAt, frame.presentedAt)));
                ++answers;
            }
        });
        host.setToneObserver([&](const SoundedTone& tone) {
            std::lock_guard lock(mutex);
            if (tone.inputAt) {
                lines.push_back("key_to_tone_ms " + std::to_string(msBetween(*tone.inputAt, tone.soundedAt)));
                ++sounded;
            }
        });
        powerOn(host, true);
        std::thread typist([&] {
            while (!shown) {
                pause(10);
            }
            pause(500);
            if (mode == "keys") {
                for (int i = 0; i < count && typedAll; ++i) {
                    typedAll = key("Down");
                    pause(150);
                }
            } else if (mode == "tones") {
                // Into note entry, where Space plays the note being written.
                typedAll = key("Escape");
                pause(300);
                typedAll = typedAll && key("Return");
                for (int i = 0; i < count && typedAll; ++i) {
                    // The note lasts under a second; the device rests two
                    // seconds after it.
                    pause(3200);
                    const bool rested = !audioThreadRuns();
                    {
                        std::lock_guard lock(mutex);
                        lines.push_back(std::string("rested ") + (rested ? "1" : "0"));
                    }
                    typedAll = key("space");
                }
                pause(500);
            }
            host.requestClose();
        });
        try {
            runCantova();
        } catch (const ProgramExit&) {
        }
        typist.join();
        installHost(nullptr);
    } catch (const PlatformFailure& failure) {
        std::fprintf(stderr, "window_latency: %s\n", failure.what());
        return 1;
    }

    for (const std::string& line : lines) {
        std::printf("%s\n", line.c_str());
    }
    if (!typedAll) {
        std::fprintf(stderr, "window_latency: xdotool could not type\n");
        return 1;
    }
    if ((mode == "keys" && answers < count) || (mode == "tones" && sounded < count)) {
        std::fprintf(stderr, "window_latency: %d of %d keys answered\n", mode == "keys" ? answers : sounded, count);
        return 1;
    }
    return 0;
}
