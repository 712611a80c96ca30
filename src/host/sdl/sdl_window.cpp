// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/sdl/sdl_window.h"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>

#include "host/sdl/sdl_x11_desktop.h"
#include "host/sdl/window_icon.h"
#include "platform/platform_failure.h"
#include "platform/raster_surface.h"
#include "platform/vga_palette.h"

namespace {

constexpr const char* kTitle = "Cantova";

std::array<uint32_t, 16> argbPalette() {
    std::array<uint32_t, 16> colours{};
    for (size_t i = 0; i < colours.size(); ++i) {
        const PaletteColour& c = kVgaPalette[i];
        colours[i] = 0xFF000000u | (uint32_t{c.red} << 16) | (uint32_t{c.green} << 8) | uint32_t{c.blue};
    }
    return colours;
}

[[noreturn]] void noDisplay(const std::string& what) {
    platformFailure(FailureKind::DisplayUnavailable, what + ": " + SDL_GetError());
}

// SDL falls back to drivers that draw into memory when it finds no screen;
// a window there would be invisible. They count only when asked for by name.
bool invisibleDriver(const char* driver) {
    const std::string name = driver != nullptr ? driver : "";
    if (name != "offscreen" && name != "dummy") {
        return false;
    }
    const char* requested = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return requested == nullptr || SDL_strcasecmp(requested, driver) != 0;
}

// The scale for a new window: the largest that fits the usable desktop with
// room for the window frame, so a 640x480 screen gets 1x.
int initialScale() {
    SDL_Rect usable{};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        return 1;
    }
    constexpr int kFrameAllowance = 48;
    return wholeScaleFor(usable.w - kFrameAllowance / 2, usable.h - kFrameAllowance);
}

}  // namespace

int wholeScaleFor(int width, int height) {
    return std::max(1, std::min(width / kScreenWidth, height / kScreenHeight));
}

struct SdlWindow::State {
    SDL_Window* window = nullptr;
    SDL_Renderer* renderer = nullptr;
    SDL_Texture* texture = nullptr;
    std::array<uint32_t, 16> palette = argbPalette();
    bool fullscreen = false;
    bool filledByHand = false;  // fullscreen without a window manager
    SDL_Rect windowed{};        // where the window was before that

    ~State() {
        if (displayLost()) {
            return;  // the display is gone: asking it to destroy anything fails again
        }
        if (texture != nullptr) {
            SDL_DestroyTexture(texture);
        }
        if (renderer != nullptr) {
            SDL_DestroyRenderer(renderer);
        }
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
    }

    // The window's size in the desktop's units and in drawable pixels (which
    // differ on a high-density screen).
    struct Sizes {
        int windowWidth = 0;
        int windowHeight = 0;
        int drawableWidth = 0;
        int drawableHeight = 0;
    };
    Sizes sizes() const {
        Sizes found;
        SDL_GetWindowSize(window, &found.windowWidth, &found.windowHeight);
        SDL_GetRendererOutputSize(renderer, &found.drawableWidth, &found.drawableHeight);
        return found;
    }

    int scale() const {
        int width = 0;
        int height = 0;
        SDL_GetRendererOutputSize(renderer, &width, &height);
        return wholeScaleFor(width, height);
    }

    // The picture's place in drawable pixels.
    SDL_Rect target() const {
        int width = 0;
        int height = 0;
        SDL_GetRendererOutputSize(renderer, &width, &height);
        const int s = wholeScaleFor(width, height);
        return {(width - kScreenWidth * s) / 2, (height - kScreenHeight * s) / 2, kScreenWidth * s, kScreenHeight * s};
    }

    void draw() {
        const SDL_Rect picture = target();
        SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
        SDL_RenderClear(renderer);
        SDL_RenderCopy(renderer, texture, nullptr, &picture);
        SDL_RenderPresent(renderer);
    }
};

SdlWindow::SdlWindow() : state_(std::make_unique<State>()) {
    // A 640x480 picture needs no GPU: SDL's software renderer draws it into
    // the window system's own buffer, where an OpenGL renderer would load a
    // rasteriser many times the size of the program. SDL_RENDER_DRIVER in
    // the environment still chooses another renderer (opengl, opengles2).
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    // Wayland cannot be reached without XDG_RUNTIME_DIR, and asking for it
    // then only puts libwayland's complaint on stderr: X11 alone is tried.
    if (SDL_getenv("XDG_RUNTIME_DIR") == nullptr && SDL_GetHint(SDL_HINT_VIDEODRIVER) == nullptr) {
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11");
    }
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        noDisplay("cannot start the video system");
    }
    if (invisibleDriver(SDL_GetCurrentVideoDriver())) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        platformFailure(FailureKind::DisplayUnavailable, "no screen to open a window on (is DISPLAY set?)");
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    const int s = initialScale();
    state_->window = SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * s,
                                      kScreenHeight * s, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
    if (state_->window == nullptr) {
        noDisplay("cannot open a window");
    }
    // The desktop icon's drawing, for the task bar and the window's frame.
    if (SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(
            const_cast<uint32_t*>(kWindowIconPixels), kWindowIconSize, kWindowIconSize, 32,
            kWindowIconSize * static_cast<int>(sizeof(uint32_t)), SDL_PIXELFORMAT_ARGB8888)) {
        SDL_SetWindowIcon(state_->window, icon);
        SDL_FreeSurface(icon);
    }
    state_->renderer = SDL_CreateRenderer(state_->window, -1, 0);
    if (state_->renderer == nullptr) {
        noDisplay("cannot draw in the window");
    }
    // A GPU renderer waits for the display refresh. The software one would
    // only imitate that with a sleep, holding each answer to a key back by
    // up to a refresh: it presents at once.
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(state_->renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) == 0) {
        SDL_RenderSetVSync(state_->renderer, 1);
    }
    state_->texture = SDL_CreateTexture(state_->renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                        kScreenWidth, kScreenHeight);
    if (state_->texture == nullptr) {
        noDisplay("cannot draw in the window");
    }
    SDL_SetTextureScaleMode(state_->texture, SDL_ScaleModeNearest);
    SDL_SetWindowMinimumSize(state_->window, kScreenWidth, kScreenHeight);
    raiseOnLostDisplay();
}

SdlWindow::~SdlWindow() {
    state_.reset();
    if (!displayLost()) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
}

void SdlWindow::present(const uint8_t* frame) {
    // The colours go straight into the texture, with no copy in between.
    void* locked = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(state_->texture, nullptr, &locked, &pitch) != 0) {
        return;
    }
    for (int y = 0; y < kScreenHeight; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(locked) + static_cast<ptrdiff_t>(y) * pitch);
        const uint8_t* source = frame + static_cast<ptrdiff_t>(y) * kScreenWidth;
        for (int x = 0; x < kScreenWidth; ++x) {
            row[x] = state_->palette[source[x] & 0x0F];
        }
    }
    SDL_UnlockTexture(state_->texture);
    state_->draw();
}

void SdlWindow::refresh() {
    state_->draw();
}

void SdlWindow::toggleFullscreen() {
    State& s = *state_;
    s.fullscreen = !s.fullscreen;
    if (s.fullscreen && !desktopFillsScreenOnRequest(s.window)) {
        // SDL would only take the window for the screen's size and draw a
        // picture too big for it.
        SDL_Rect screen{};
        if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(s.window)), &screen) == 0) {
            SDL_GetWindowPosition(s.window, &s.windowed.x, &s.windowed.y);
            SDL_GetWindowSize(s.window, &s.windowed.w, &s.windowed.h);
            s.filledByHand = true;
            SDL_SetWindowPosition(s.window, screen.x, screen.y);
            SDL_SetWindowSize(s.window, screen.w, screen.h);
        }
    } else if (!s.fullscreen && s.filledByHand) {
        s.filledByHand = false;
        SDL_SetWindowSize(s.window, s.windowed.w, s.windowed.h);
        SDL_SetWindowPosition(s.window, s.windowed.x, s.windowed.y);
    } else {
        SDL_SetWindowFullscreen(s.window, s.fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    }
    s.draw();
}

bool SdlWindow::fullscreen() const {
    return state_->fullscreen;
}

double SdlWindow::picturePixelsPerUnit() const {
    const State::Sizes size = state_->sizes();
    if (size.windowWidth <= 0) {
        return 1.0;
    }
    const double pixelsPerUnit = static_cast<double>(size.drawableWidth) / size.windowWidth;
    return pixelsPerUnit / state_->scale();
}

bool SdlWindow::pictureContains(int x, int y) const {
    const State::Sizes size = state_->sizes();
    if (size.windowWidth <= 0 || size.windowHeight <= 0) {
        return false;
    }
    const SDL_Point point{x * size.drawableWidth / size.windowWidth, y * size.drawableHeight / size.windowHeight};
    const SDL_Rect picture = state_->target();
    return SDL_PointInRect(&point, &picture) == SDL_TRUE;
}

uint32_t SdlWindow::id() const {
    return SDL_GetWindowID(state_->window);
}
