// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/termination_signals.h"

#include <pthread.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdlib>
#include <thread>

#include "platform/end_requests.h"
#include "platform/host.h"

namespace {

constexpr int kWatched[] = {SIGTERM, SIGHUP,    SIGINT,  SIGQUIT, SIGUSR1, SIGUSR2,
                            SIGALRM, SIGVTALRM, SIGPROF, SIGXCPU, SIGXFSZ, SIGPIPE};

}  // namespace

void watchTerminationSignals() {
    sigset_t signals;
    sigemptyset(&signals);
    for (const int number : kWatched) {
        sigaddset(&signals, number);
    }
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);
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

void endBySignal(int signalNumber) {
    // The melody is already safe: a core file of the whole program is not
    // what the user wants beside it.
    const rlimit noCore{0, 0};
    setrlimit(RLIMIT_CORE, &noCore);
    std::signal(signalNumber, SIG_DFL);
    sigset_t only;
    sigemptyset(&only);
    sigaddset(&only, signalNumber);
    // Any other thread might take a process-wide signal; this one is raised
    // at this thread, which unblocks it.
    pthread_sigmask(SIG_UNBLOCK, &only, nullptr);
    raise(signalNumber);
    std::_Exit(128 + signalNumber);
}
