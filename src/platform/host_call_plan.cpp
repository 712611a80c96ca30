// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/host_call_plan.h"

#include <cstdlib>
#include <utility>

// A plan puts itself into this pointer when constructed and takes itself out when destroyed. In
// between, each take numbers the call within its kind, records it and looks for a fault with that
// kind and number. The calls opened and closed keep a map from descriptors to paths, from which
// the descriptor form of take finds its subject.
HostCallPlan* hostCallPlan = nullptr;

const char* hostCallName(HostCall call) {
    switch (call) {
        case HostCall::Open:
            return "open";
        case HostCall::MakeTemporary:
            return "mkstemp";
        case HostCall::Close:
            return "close";
        case HostCall::Fstat:
            return "fstat";
        case HostCall::Stat:
            return "stat";
        case HostCall::Lstat:
            return "lstat";
        case HostCall::AccessWrite:
            return "access";
        case HostCall::RealPath:
            return "realpath";
        case HostCall::Write:
            return "write";
        case HostCall::Read:
            return "read";
        case HostCall::Fsync:
            return "fsync";
        case HostCall::Ftruncate:
            return "ftruncate";
        case HostCall::Fchmod:
            return "fchmod";
        case HostCall::Fchown:
            return "fchown";
        case HostCall::Rename:
            return "rename";
        case HostCall::Exchange:
            return "exchange";
        case HostCall::Unlink:
            return "unlink";
    }
    return "?";
}

HostCallPlan::HostCallPlan(std::vector<HostCallFault> faults) : faults_(std::move(faults)) {
    // Two plans at once would count each call twice over: a test's own error.
    if (hostCallPlan != nullptr)
        std::abort();
    hostCallPlan = this;
}

HostCallPlan::~HostCallPlan() {
    hostCallPlan = nullptr;
}

const HostCallFault* HostCallPlan::take(HostCall call, const std::string& subject) {
    // A missing count starts at 0, so the first call of a kind gets 1, as HostCallFault::nth
    // expects.
    const int nth = ++counts_[static_cast<int>(call)];
    // Recorded before the faults are searched, so a call made to fail is in the list too.
    calls_.push_back({call, nth, subject});
    for (const HostCallFault& fault : faults_) {
        if (fault.call == call && fault.nth == nth)
            return &fault;
    }
    return nullptr;
}

const HostCallFault* HostCallPlan::take(HostCall call, int descriptor) {
    const auto found = descriptors_.find(descriptor);
    return take(call, found == descriptors_.end() ? std::string() : found->second);
}

void HostCallPlan::opened(int descriptor, const std::string& subject) {
    // Assigned, not inserted: the system reuses descriptor numbers, and the newest path must win.
    descriptors_[descriptor] = subject;
}

void HostCallPlan::closed(int descriptor) {
    descriptors_.erase(descriptor);
}
