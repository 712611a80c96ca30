// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The one interface between the tiny PC and the outside world: the frame,
// input, a clock, tones. The do-nothing host is the base class itself; the
// headless and SDL hosts replace what they need.

#include <cstdint>
#include <string>
#include <vector>

class Host {
public:
    virtual ~Host() = default;

    // The program polled for input (console or mouse). The host moves pending
    // events into the keyboard buffer and the mouse driver, and presents the
    // frame when it changed. found tells whether the poll found anything.
    virtual void inputPolled(bool /*found*/) {}

    // Seconds since the host started, on the clock the speaker runs by.
    virtual double nowSeconds() { return 0.0; }

    // Waits until the clock reaches the given time, keeping the window
    // system answered and the keyboard buffer filled meanwhile.
    virtual void waitUntil(double /*seconds*/) {}

    // A speaker tone from start to end on the host clock; frequency 0 is
    // silence. Tones arrive in order and never overlap.
    virtual void startTone(int /*frequencyHz*/, double /*startSeconds*/, double /*endSeconds*/) {}

    // How late a tone may be requested after the one before it ended and
    // still follow it seamlessly: the host has not sounded that stretch yet.
    virtual double toneLeadSeconds() { return 0.0; }

    // Whatever sounds is cut off at this time.
    virtual void cutTone(double /*atSeconds*/) {}

    // The console beep (BEL).
    virtual void beep() {}

    // Shows the frame now (the SDL host's window; nothing elsewhere).
    virtual void presentFrame() {}

    // Ends a wait for events at once, so a request posted from another
    // thread is seen; safe from any thread.
    virtual void wake() {}

    // The program's window title changed (printable ASCII).
    virtual void titleChanged(const std::string& /*title*/) {}

    // The program reads a line of text (true) or no longer does (false), so
    // a host without a keyboard of its own can offer one.
    virtual void textFieldShown(bool /*shown*/) {}

    // Where editors that share the files cannot see each other's file
    // locks (pages of one web site, each with its files in memory), the
    // host's lock of the same name stands beside a file lock: taken, or
    // refused while another editor holds it (shared beside shared only),
    // until released. Where file locks tell, every request is granted.
    virtual bool takeSharedLock(const std::string& /*name*/, bool /*exclusive*/) { return true; }
    virtual void releaseSharedLock(const std::string& /*name*/) {}
};

// The host in use; the base do-nothing host until one is installed.
Host& currentHost();
void installHost(Host* host);  // nullptr returns to the do-nothing host
