// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/end_requests.h"

#include <atomic>

namespace {

// Each kind of request has its own atomic, so posting one never overwrites the other and a poll
// needs no lock.
std::atomic<bool> closeAsked{false};
std::atomic<int> signalNumber{0};

}  // namespace

void postCloseRequest() {
    closeAsked.store(true);
}

void postSignalRequest(int number) {
    // A later signal replaces the number of an earlier one.
    signalNumber.store(number);
}

EndRequest pendingEndRequest() {
    if (signalNumber.load() != 0) {
        return EndRequest::Signal;
    }
    return closeAsked.load() ? EndRequest::Close : EndRequest::None;
}

int requestingSignal() {
    return signalNumber.load();
}

void clearCloseRequest() {
    closeAsked.store(false);
}

void resetEndRequests() {
    closeAsked.store(false);
    signalNumber.store(0);
}
