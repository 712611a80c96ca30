// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/host.h"

#include <atomic>

namespace {

Host doNothingHost;
// The signal watcher wakes the host from its own thread.
std::atomic<Host*> installed{nullptr};

}  // namespace

Host& currentHost() {
    Host* host = installed.load();
    return host != nullptr ? *host : doNothingHost;
}

void installHost(Host* host) {
    installed.store(host);
}
