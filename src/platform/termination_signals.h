// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// SIGTERM, SIGHUP and SIGINT as end requests (end_requests.h): they are
// blocked in every thread and taken by one watcher thread, which posts the
// request and wakes the host. Called first in main, before any other thread
// starts, so every thread inherits the mask. SIGPIPE is ignored, so a report
// on a terminal that went away cannot end the program before its melody is
// safe.

void watchTerminationSignals();
