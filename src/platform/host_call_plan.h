// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A plan of faults for the host file calls (host_file_calls.h), for tests
// that make one chosen call fail the way a real disk or kernel would: "fail
// the 2nd fsync with EIO", "make the next write short". While a plan is
// alive every host file call is counted per kind and recorded in order with
// what it was made on, so a test can first record the calls an operation
// makes and then fail each of them in turn.
//
// Only tests make a plan: nothing in either program does, no option or
// environment variable reaches it, and without one each host call pays one
// test of a null pointer.

#include <sys/types.h>

#include <string>
#include <unordered_map>
#include <vector>

enum class HostCall {
    Open,
    MakeTemporary,
    Close,
    Fstat,
    Stat,
    Lstat,
    AccessWrite,
    RealPath,
    Write,  // one pwrite: a whole-buffer write may take several
    Read,   // one pread: the same
    Fsync,
    Ftruncate,
    Fchmod,
    Fchown,
    Rename,
    Exchange,
    Unlink,
};

// "open", "fsync", ...
const char* hostCallName(HostCall call);

enum class FaultEffect {
    Fail,     // the call does nothing and fails with the error
    Short,    // a write or read moves half the bytes it was asked for (at least one)
    Corrupt,  // a read returns its bytes with the first one changed
};

struct HostCallFault {
    HostCall call;
    int nth;  // 1 for the first call of that kind under the plan
    int error;
    FaultEffect effect = FaultEffect::Fail;
};

struct HostCallRecord {
    HostCall call;
    int nth;
    // The path the call was made on; for a call on a descriptor, the path
    // that descriptor was opened under (empty when it was opened before
    // the plan).
    std::string subject;
};

// The plan is in force from its construction to its destruction; there is
// at most one at a time.
class HostCallPlan {
public:
    explicit HostCallPlan(std::vector<HostCallFault> faults = {});
    ~HostCallPlan();
    HostCallPlan(const HostCallPlan&) = delete;
    HostCallPlan& operator=(const HostCallPlan&) = delete;

    const std::vector<HostCallRecord>& calls() const { return calls_; }

    // For host_file_calls.cpp: counts and records the call, and gives the
    // fault planned for it, if any.
    const HostCallFault* take(HostCall call, const std::string& subject);
    const HostCallFault* take(HostCall call, int descriptor);
    // A descriptor opened under a path, and its end.
    void opened(int descriptor, const std::string& subject);
    void closed(int descriptor);

private:
    std::vector<HostCallFault> faults_;
    std::vector<HostCallRecord> calls_;
    std::unordered_map<int, int> counts_;
    std::unordered_map<int, std::string> descriptors_;
};

// The plan in force, or null: the one branch a host call takes.
extern HostCallPlan* hostCallPlan;
