// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The window that shows the 640x480 frame: always at a whole-number scale,
// centred between black bars, nearest-neighbour, at any window size and
// pixel density; desktop fullscreen on request.

#include <cstdint>
#include <memory>

class SdlWindow {
public:
    // Throws PlatformFailure (DisplayUnavailable) when there is no display.
    SdlWindow();
    ~SdlWindow();
    SdlWindow(const SdlWindow&) = delete;
    SdlWindow& operator=(const SdlWindow&) = delete;

    // Shows the frame (kScreenWidth * kScreenHeight palette indices).
    void present(const uint8_t* frame);
    // Shows the last frame again, after a resize or an expose.
    void refresh();

    // Where no window manager makes a window fill the screen, the window is
    // sized over the whole display and back.
    void toggleFullscreen();
    bool fullscreen() const;

    // Whether a point in window coordinates lies on the picture (not on the
    // black bars around it).
    bool pictureContains(int x, int y) const;

    // Picture pixels per window coordinate unit (mouse motion arrives in
    // window units, which are not drawable pixels on a high-density screen).
    double picturePixelsPerUnit() const;

    uint32_t id() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

// The largest whole scale at which the picture fits into width x height,
// never below 1.
int wholeScaleFor(int width, int height);
