// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The staff band across the top of the screen. Inside it everything is drawn
// in band coordinates: x 0..639 and y 0..180 (downwards), mapped linearly onto
// the band's viewport on the screen.

inline constexpr double kBandWidth = 639.0;
inline constexpr double kBandHeight = 180.0;

// Sets the band coordinates and the band viewport. With clear, the band is
// filled with the staff background and framed in white first.
void setStaffBand(bool clear);

// Band y of staff position P (lines are the even positions 8..16). Positions
// of damaged notes reach about +-33000, so this stays in int.
constexpr int staffPositionY(int position) {
    return 8 * position - 9;
}

// True when band y lies so far outside the band that nothing drawn there can
// reach a visible pixel: used to skip clipped work on damaged notes.
constexpr bool farOutsideBand(double y) {
    return y < -2.0 || y > kBandHeight + 2.0;
}
