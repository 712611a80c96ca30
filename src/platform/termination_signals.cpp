// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/termination_signals.h"

#include <pthread.h>

#include <csignal>
#include <thread>

#include "platform/end_requests.h"
#include "platform/host.h"

void watchTerminationSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGTERM);
    sigaddset(&signals, SIGHUP);
    sigaddset(&signals, SIGINT);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
    std::signal(SIGPIPE, SIG_IGN);
    std::thread([signals] {
        for (;;) {
            int number = 0;
            if (sigwait(&signals, &number) == 0) {
                postSignalRequest(number);
                currentHost().wake();
            }
        }
    }).detach();
}
