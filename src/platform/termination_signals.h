// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every signal whose default action ends the process and that the editor can
// answer (TERM, HUP, INT, QUIT, USR1, USR2, ALRM, VTALRM, PROF, XCPU, XFSZ,
// PIPE) as an end request (end_requests.h): they are blocked in every thread
// and taken by one watcher thread, which posts the request and wakes the
// host; no handler runs inside the signal, so nothing unsafe can happen
// there. Called first in main, before any other thread starts, so every
// thread inherits the mask. A PIPE or XFSZ that a failed write raises in the
// program's own thread stays blocked there: that write fails with its error
// instead, and a report on a terminal that went away cannot end the program
// before its melody is safe.

void watchTerminationSignals();

// Ends the process by the signal itself, as if it had never been caught, so
// that whoever started it sees that signal as the cause (no core dump).
[[noreturn]] void endBySignal(int signalNumber);
