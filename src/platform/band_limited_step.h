// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A step of the speaker's level as a sampled sound can carry it: the sharp
// step low-passed below half the sample rate by a windowed sinc (Kaiser),
// linear in phase, so the step stays centred on its exact time and a tone's
// edges leave nothing above half the rate to fold back as a wrong pitch.
// What is kept is the difference between that step and the sharp one: it is
// nonzero only within kStepReach samples of the step, so a square wave is
// its sharp levels plus one such correction at each edge.

#include <cstdint>

// Samples on either side of a step that its correction reaches.
inline constexpr int kStepReach = 16;

// Adds height times the correction of a step at time edgeSample - lateness
// (lateness in [0, 1): how far before the sample edgeSample the step lies) to
// out[0 .. count), which holds samples first .. first + count - 1. The
// sharp step is taken to reach edgeSample and every sample after it.
void addStepCorrection(double* out, int64_t first, int count, int64_t edgeSample, double lateness, double height);
