// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/speaker.h"

#include <algorithm>
#include <cmath>

#include "platform/end_requests.h"
#include "platform/host.h"
#include "platform/keyboard_buffer.h"
#include "platform/mouse_driver.h"

namespace {

// When the last requested tone ends, on the host clock.
double busyUntil = 0.0;

// A damaged tempo can make one note last for minutes: a tone with more than
// this still to sound ends at once on Esc.
constexpr double kStoppableSeconds = 1.0;
// How often a wait for a tone looks for Esc and for a request to end.
constexpr double kWaitSliceSeconds = 0.02;
constexpr uint8_t kEscCharacter = 0x1B;

bool stopWaiting() {
    // The right button is Esc to the program.
    return characterWaiting(kEscCharacter) || (mouseButtons() & kMouseButtonRight) != 0;
}

// Waits until the tone in progress has ended. A request to end breaks the
// wait off while the tone sounds on, so the program answers it at its next
// poll; Esc cuts off a tone with more than a second still to sound. Either
// way the key or the request stays for the program to read.
void waitForTone(Host& host) {
    for (;;) {
        const double now = host.nowSeconds();
        if (busyUntil <= now || pendingEndRequest() != EndRequest::None) {
            return;
        }
        if (busyUntil - now > kStoppableSeconds && stopWaiting()) {
            host.cutTone(now);
            busyUntil = now;
            return;
        }
        host.waitUntil(std::min(busyUntil, now + kWaitSliceSeconds));
    }
}

}  // namespace

void speakerTone(int frequencyHz, float lengthTicks) {
    Host& host = currentHost();
    const double now = host.nowSeconds();
    if (!(lengthTicks > 0.0f) || !std::isfinite(lengthTicks)) {
        // Length 0 sounds nothing and silences what still sounds.
        host.cutTone(now);
        busyUntil = std::min(busyUntil, now);
        return;
    }
    double start = now;
    if (busyUntil > now) {
        waitForTone(host);
        // The new tone starts exactly where the last one ends, so a melody
        // has no gaps and no drift however long it is.
        start = busyUntil;
    } else if (now - busyUntil <= host.toneLeadSeconds()) {
        // A program held up for a moment still joins on without a gap, as
        // long as the host has not sounded that moment yet.
        start = busyUntil;
    }
    const double end = start + static_cast<double>(lengthTicks) / kClockTicksPerSecond;
    host.startTone(std::max(frequencyHz, 0), start, end);
    busyUntil = end;
}

void speakerBeep() {
    currentHost().beep();
}

void resetSpeaker() {
    busyUntil = currentHost().nowSeconds();
}

double speakerBusyUntil() {
    return busyUntil;
}
