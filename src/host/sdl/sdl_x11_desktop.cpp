// SPDX-License-Identifier: GPL-3.0-or-later
#include "host/sdl/sdl_x11_desktop.h"

#include <SDL_syswm.h>

#include <atomic>

#include "platform/platform_failure.h"

#if defined(CANTOVA_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#endif

namespace {

// Finds out whether an X11 window manager will honour a fullscreen request, takes the transient
// mark off a window, and turns a lost connection into an exception. The flag below is the shared
// state: the handler that raiseOnLostDisplay installs sets it before throwing, displayLost reports
// it, and nothing clears it again. In a build without CANTOVA_X11 it stays false, fullscreen is
// reported as working and the other calls do nothing.
std::atomic<bool> lost{false};

#if defined(CANTOVA_X11)

Display* x11DisplayOf(SDL_Window* window, Window* xwindow = nullptr) {
    SDL_SysWMinfo info;
    // SDL reads this version to learn the layout of the struct, so it must be filled in before the
    // query.
    SDL_VERSION(&info.version);
    // A null window, a failed query and a window on another video system all give null, which
    // callers take as "not X11".
    if (window == nullptr || SDL_GetWindowWMInfo(window, &info) != SDL_TRUE || info.subsystem != SDL_SYSWM_X11) {
        return nullptr;
    }
    if (xwindow != nullptr) {
        *xwindow = info.info.x11.window;
    }
    return info.info.x11.display;
}

// Asking about a window that may be gone must not end the process.
int ignoreError(Display*, XErrorEvent*) {
    return 0;
}

// The window a window property names, or 0.
Window windowProperty(Display* display, Window of, Atom property) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    Window found = 0;
    // Success alone proves little: a property that does not exist also returns it, with type None
    // and no items. Hence the checks on type, format and count.
    if (XGetWindowProperty(display, of, property, 0, 1, False, XA_WINDOW, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr) {
        if (type == XA_WINDOW && format == 32 && count == 1) {
            // Xlib hands over format 32 items as C longs, 8 bytes each on 64-bit Linux, so the
            // data is read as Window and not as a 32-bit integer.
            found = *reinterpret_cast<Window*>(data);
        }
    }
    if (data != nullptr) {
        XFree(data);
    }
    return found;
}

bool rootSupports(Display* display, Window root, Atom wanted) {
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    bool supported = false;
    const Atom list = XInternAtom(display, "_NET_SUPPORTED", False);
    if (XGetWindowProperty(display, root, list, 0, 4096, False, XA_ATOM, &type, &format, &count, &after, &data) ==
            Success &&
        data != nullptr) {
        const Atom* atoms = reinterpret_cast<const Atom*>(data);
        // A property of another type leaves the answer false.
        for (unsigned long i = 0; i < count && type == XA_ATOM; ++i) {
            supported = supported || atoms[i] == wanted;
        }
    }
    if (data != nullptr) {
        XFree(data);
    }
    return supported;
}

[[noreturn]] int raiseLostDisplay(Display*) {
    // Set before the throw, so that destructors run by the unwinding, such as SdlWindow's, already
    // see the display as lost and leave it alone.
    lost = true;
    // Unwinds out of Xlib and SDL into the program, which never comes back
    // to them.
    platformFailure(FailureKind::DisplayUnavailable, "the connection to the display was lost");
}

#endif

}  // namespace

bool desktopFillsScreenOnRequest(SDL_Window* window) {
#if defined(CANTOVA_X11)
    Display* display = x11DisplayOf(window);
    if (display == nullptr) {
        return true;
    }
    // A window manager that runs names a window of its own on the root, and
    // that window names itself; a stale name left by one that ended does not.
    XSync(display, False);
    // The handler is global to the process. The sync before it lets errors from earlier requests
    // reach the old handler.
    auto* before = XSetErrorHandler(ignoreError);
    const Window root = DefaultRootWindow(display);
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    const Window manager = windowProperty(display, root, check);
    const bool running = manager != 0 && windowProperty(display, manager, check) == manager;
    // Errors from the queries above must arrive while ignoreError is still installed.
    XSync(display, False);
    XSetErrorHandler(before);
    return running && rootSupports(display, root, XInternAtom(display, "_NET_WM_STATE_FULLSCREEN", False));
#else
    (void)window;
    return true;
#endif
}

void raiseOnLostDisplay() {
#if defined(CANTOVA_X11)
    // Xlib ends the process if this handler returns, so raiseLostDisplay has to leave by throwing.
    XSetIOErrorHandler(raiseLostDisplay);
#endif
}

bool displayLost() {
    return lost;
}

void forgetTransientOwner(SDL_Window* window) {
#if defined(CANTOVA_X11)
    Window xwindow = 0;
    // The flag is tested first, so a dead connection is not even asked for its window.
    Display* display = lost ? nullptr : x11DisplayOf(window, &xwindow);
    if (display == nullptr) {
        return;
    }
    XDeleteProperty(display, xwindow, XA_WM_TRANSIENT_FOR);
    // The deletion is only queued until the flush sends it; no reply is awaited.
    XFlush(display);
#else
    (void)window;
#endif
}
