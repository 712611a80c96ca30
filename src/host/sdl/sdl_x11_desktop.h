// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What SDL does not tell about an X11 desktop. On other video systems the
// answers are the plain ones (SDL's fullscreen works, nothing to close).

#include <SDL.h>

#include <string>

// Whether a window manager runs that makes a window fill the screen when
// asked to. Without one, SDL's fullscreen only changes SDL's idea of the
// window's size, not the window.
bool desktopFillsScreenOnRequest(SDL_Window* window);

// From now on a lost connection to the X server raises PlatformFailure
// (DisplayUnavailable) where the program last talked to it, instead of the
// process ending on the spot, so the melody can still be rescued.
void raiseOnLostDisplay();
// The connection was lost: nothing may talk to the display any more.
bool displayLost();

// SDL marks every window transient for the root window, which makes
// desktops treat the editor as a dialog of nothing; once the window is shown
// the mark can be taken off for good.
void forgetTransientOwner(SDL_Window* window);
