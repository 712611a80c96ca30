#include "platform/speaker.h"

#include <algorithm>
#include <cmath>

#include "platform/host.h"

namespace {

// When the last requested tone ends, on the host clock.
double busyUntil = 0.0;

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
        host.waitUntil(busyUntil);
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
