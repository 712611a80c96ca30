// Measures, in a real window (DISPLAY must be set, e.g. under Xvfb): the
// time from the start of the program to the first frame presented, and the
// time from a key event (xdotool, through the X server) to the frame that
// answers it.

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <thread>
#include <vector>

#include "core/startup.h"
#include "platform/mouse_driver.h"
#include "platform/platform_failure.h"
#include "platform/real_mode_memory.h"
#include "platform/sdl_host.h"

int main() {
    using Clock = std::chrono::steady_clock;
    const Clock::time_point started = Clock::now();
    std::mutex mutex;
    std::atomic<bool> shown{false};
    double firstFrameMs = 0.0;
    std::vector<double> answersMs;

    try {
        SdlHost host;
        host.setPresentObserver([&](const PresentedFrame& frame) {
            std::lock_guard lock(mutex);
            if (!shown) {
                firstFrameMs = std::chrono::duration<double, std::milli>(frame.presentedAt - started).count();
                shown = true;
            } else if (frame.inputAt) {
                answersMs.push_back(
                    std::chrono::duration<double, std::milli>(frame.presentedAt - *frame.inputAt).count());
            }
        });
        installHost(&host);
        resetMemory(true);
        setMouseInstalled(true);
        resetMouseDriver();
        std::thread typist([&] {
            while (!shown) {
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(500));
            for (int i = 0; i < 20; ++i) {
                if (std::system("xdotool key Down") != 0) {
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(150));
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

    std::printf("start to first frame presented: %.1f ms\n", firstFrameMs);
    if (answersMs.empty()) {
        std::printf("no key was answered\n");
        return 1;
    }
    std::sort(answersMs.begin(), answersMs.end());
    std::printf("key event to presented frame over %zu keys: median %.2f ms, worst %.2f ms\n", answersMs.size(),
                answersMs[answersMs.size() / 2], answersMs.back());
    return 0;
}
