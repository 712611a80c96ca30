// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Requests from outside that the program end. Closing the window asks the
// user, who is there to answer; a termination signal comes with nobody to
// ask. Hosts and the signal watcher post them, from any thread; the program
// takes them where it polls for input, and the speaker stops waiting for a
// tone while one is pending, so a request never waits for a long note.

enum class EndRequest {
    None,
    Close,   // the window's close button, Alt+F4, a window manager's quit
    Signal,  // SIGTERM, SIGHUP or SIGINT: nobody can be asked
};

// Host side; safe from any thread and from a signal watcher.
void postCloseRequest();
void postSignalRequest(int signalNumber);

// The most pressing request waiting: a signal before a close.
EndRequest pendingEndRequest();
// The number of the signal behind a Signal request, 0 when none came.
int requestingSignal();
// The close request has been answered; a signal request stays.
void clearCloseRequest();

// No request waiting (power-on).
void resetEndRequests();
