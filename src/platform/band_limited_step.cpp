// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/band_limited_step.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

// The corrections are tabled at this many step times a sample, and read
// between two neighbouring ones by straight-line interpolation.
constexpr int kPhases = 256;
constexpr int kTaps = 2 * kStepReach;
// Where the low-pass lets half through, as a fraction of half the sample
// rate: the Kaiser window's transition ends just short of half the rate.
constexpr double kCutoff = 0.78;
// The Kaiser window's shape: about 75 dB down in its stop band.
constexpr double kKaiserBeta = 7.5;
// Points the impulse response is integrated over, per table step.
constexpr int kIntegrationSteps = 2;

double besselI0(double x) {
    double sum = 1.0;
    double term = 1.0;
    for (int k = 1; k < 40; ++k) {
        term *= (x / (2.0 * k)) * (x / (2.0 * k));
        sum += term;
        if (term < 1e-17 * sum) {
            break;
        }
    }
    return sum;
}

// The low-pass's impulse response at t samples from its centre.
double impulse(double t) {
    if (std::abs(t) >= kStepReach) {
        return 0.0;
    }
    const double x = std::numbers::pi * kCutoff * t;
    const double sinc = t == 0.0 ? 1.0 : std::sin(x) / x;
    const double r = t / kStepReach;
    return kCutoff * sinc * besselI0(kKaiserBeta * std::sqrt(1.0 - r * r)) / besselI0(kKaiserBeta);
}

// Row p holds, for the samples -kStepReach .. kStepReach - 1 about the first
// sample at or after the step, the correction when the step lies p/kPhases
// of a sample before that sample. Row kPhases closes the interpolation.
struct CorrectionTable {
    std::vector<std::array<float, kTaps>> rows;

    CorrectionTable() : rows(kPhases + 1) {
        // The band-limited step, the running integral of the impulse
        // response (Simpson's rule), on a grid of kPhases * kIntegrationSteps
        // points a sample from -kStepReach to kStepReach.
        const int perSample = kPhases * kIntegrationSteps;
        const int points = kTaps * perSample;
        const double h = 1.0 / perSample;
        std::vector<double> step(static_cast<size_t>(points) + 1, 0.0);
        for (int i = 0; i + 2 <= points; i += 2) {
            const double t = -kStepReach + i * h;
            const double f0 = impulse(t);
            const double f1 = impulse(t + h);
            const double f2 = impulse(t + 2 * h);
            // The midpoint by the trapezoid of its half, the end by Simpson.
            step[static_cast<size_t>(i) + 1] = step[static_cast<size_t>(i)] + h * (5 * f0 + 8 * f1 - f2) / 12.0;
            step[static_cast<size_t>(i) + 2] = step[static_cast<size_t>(i)] + h * (f0 + 4 * f1 + f2) / 3.0;
        }
        const double total = step.back();
        for (int p = 0; p <= kPhases; ++p) {
            for (int m = -kStepReach; m < kStepReach; ++m) {
                // The sample m after the one the step reaches first lies
                // m + p/kPhases after the step.
                const int at = (m + kStepReach) * perSample + p * kIntegrationSteps;
                const double smooth = at >= points ? 1.0 : step[static_cast<size_t>(at)] / total;
                const double sharp = m >= 0 ? 1.0 : 0.0;
                rows[static_cast<size_t>(p)][static_cast<size_t>(m + kStepReach)] = static_cast<float>(smooth - sharp);
            }
        }
    }
};

const CorrectionTable& table() {
    static const CorrectionTable corrections;
    return corrections;
}

}  // namespace

void addStepCorrection(double* out, int64_t first, int count, int64_t edgeSample, double lateness, double height) {
    const int64_t from = std::max(first, edgeSample - kStepReach);
    const int64_t to = std::min(first + count, edgeSample + kStepReach);
    if (from >= to) {
        return;
    }
    const double position = lateness * kPhases;
    const int row = std::clamp(static_cast<int>(position), 0, kPhases - 1);
    const double weight = position - row;
    const auto& before = table().rows[static_cast<size_t>(row)];
    const auto& after = table().rows[static_cast<size_t>(row) + 1];
    const double a = height * (1.0 - weight);
    const double b = height * weight;
    double* target = out + (from - first);
    for (int64_t n = from; n < to; ++n) {
        const auto tap = static_cast<size_t>(n - edgeSample + kStepReach);
        *target++ += a * before[tap] + b * after[tap];
    }
}
