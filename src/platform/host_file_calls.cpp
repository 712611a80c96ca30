// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/host_file_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/host_call_plan.h"

namespace {

// Runs a call again while a signal interrupts it.
template <typename Call>
auto retried(Call call) {
    for (;;) {
        auto result = call();
        // errno means something only after a negative result, so the result is tested first.
        if (result >= 0 || errno != EINTR) {
            return result;
        }
    }
}

// Under a test's plan of faults (host_call_plan.h) each call below first
// asks the plan; without one this is the only extra work a call does.
bool planned() {
    return hostCallPlan != nullptr;
}

int failWith(const HostCallFault& fault) {
    errno = fault.error;
    return -1;
}

int realOpen(const std::string& path, int flags, mode_t mode) {
    // O_CLOEXEC is added to whatever the caller asks for, so no descriptor leaks into a program
    // started later.
    return retried([&] { return ::open(path.c_str(), flags | O_CLOEXEC, mode); });
}

int realClose(int descriptor) {
    // Linux frees the descriptor even when close is interrupted: never again.
    const int result = ::close(descriptor);
    // An interrupted close is reported as success, since the descriptor is gone and the caller has
    // nothing left to do.
    return result != 0 && errno == EINTR ? 0 : result;
}

// A descriptor the plan follows by the path it was opened under.
int opened(int descriptor, const std::string& path) {
    // A failed open gives -1, which must not enter the plan's map. Called only while a plan is in
    // force, as the pointer is not tested here.
    if (descriptor >= 0)
        hostCallPlan->opened(descriptor, path);
    return descriptor;
}

// One pwrite or pread, with what the plan does to it.
ssize_t writeOnce(int descriptor, const uint8_t* bytes, std::size_t count, off_t offset) {
    if (planned()) [[unlikely]] {
        if (const HostCallFault* fault = hostCallPlan->take(HostCall::Write, descriptor)) {
            // Any effect but Short fails a write, Corrupt included.
            if (fault->effect != FaultEffect::Short)
                return failWith(*fault);
            // 9 bytes become 4, but 1 stays 1: a count cut to 0 would write nothing, and
            // hostWriteAllAt would take that for a full disk.
            count = count > 1 ? count / 2 : count;
        }
    }
    // The plan was asked once, outside the retry, so a call repeated after a signal still counts
    // as one.
    return retried([&] { return ::pwrite(descriptor, bytes, count, offset); });
}

ssize_t readOnce(int descriptor, uint8_t* bytes, std::size_t count, off_t offset) {
    // Kept beyond the planned block because Corrupt can act only after the bytes have arrived.
    const HostCallFault* fault = nullptr;
    if (planned()) [[unlikely]] {
        fault = hostCallPlan->take(HostCall::Read, descriptor);
        if (fault != nullptr && fault->effect == FaultEffect::Fail)
            return failWith(*fault);
        if (fault != nullptr && fault->effect == FaultEffect::Short)
            count = count > 1 ? count / 2 : count;
    }
    const ssize_t got = retried([&] { return ::pread(descriptor, bytes, count, offset); });
    // At the end of the file, or after an error, there is no byte to change. The exclusive or with
    // FFh flips every bit, so the byte always differs: 41h becomes BEh.
    if (fault != nullptr && fault->effect == FaultEffect::Corrupt && got > 0)
        bytes[0] = static_cast<uint8_t>(bytes[0] ^ 0xFF);
    return got;
}

}  // namespace

int hostOpen(const std::string& path, int flags, mode_t mode) {
    if (planned()) [[unlikely]] {
        // For calls that move no data the effect is not looked at: any planned fault makes them
        // fail before the system is asked.
        if (const HostCallFault* fault = hostCallPlan->take(HostCall::Open, path))
            return failWith(*fault);
        return opened(realOpen(path, flags, mode), path);
    }
    return realOpen(path, flags, mode);
}

int hostClose(int descriptor) {
    if (planned()) [[unlikely]] {
        // Asked before the descriptor is forgotten, because the record takes its path from the map
        // that closed erases from.
        const HostCallFault* fault = hostCallPlan->take(HostCall::Close, descriptor);
        hostCallPlan->closed(descriptor);
        // The real close happens even when a failure is planned, so a test that injects one does
        // not leak the descriptor.
        const int result = realClose(descriptor);
        // A failing close has freed the descriptor all the same, as on Linux.
        return fault != nullptr ? failWith(*fault) : result;
    }
    return realClose(descriptor);
}

int hostFstat(int descriptor, struct stat& info) {
    if (planned()) [[unlikely]] {
        if (const HostCallFault* fault = hostCallPlan->take(HostCall::Fstat, descriptor))
            return failWith(*fault);
    }
    return ::fstat(descriptor, &info);
}

int hostStat(const std::string& path, struct stat& info) {
    if (planned()) [[unlikely]] {
        if (const HostCallFault* fault = hostCallPlan->take(HostCall::Stat, path))
            return failWith(*fault);
    }
    return ::stat(path.c_str(), &info);
}

int hostLstat(const std::string& path, struct stat& info) {
    if (planned()) [[unlikely]] {
        if (const HostCallFault* fault = hostCallPlan->take(HostCall::Lstat, path))
            return failWith(*fault);
    }
    return ::lstat(path.c_str(), &info);
}

int hostAccessWrite(const std::string& path) {
    if (planned()) [[unlikely]] {
        if (const HostCallFault* fault = hostCallPlan->take(HostCall::AccessWrite, path))
            return failWith(*fault);
    }
    // AT_EACCESS checks with the effective user and group, the ones an open would be judged by;
    // plain access uses the real ones.
    return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS);
}

int hostRealPath(const std::string& path, std::string& resolved) {
    if (planned()) [[unlikely]] {
        if (const HostCallFault* fault = hostCallPlan->take(HostCall::RealPath, path))
            return failWith(*fault);
    }
    // Given a null buffer, realpath allocates the result itself, so the path has no fixed length
    // limit here and must be freed below.
    char* target = ::realpath(path.c_str(), nullptr);
    if (target == nullptr)
        return -1;
    // Set only on success; after a failure the caller's string is as it was.
    resolved = target;
    std::free(target);
    return 0;
}

bool hostWriteAllAt(int descriptor, const uint8_t* bytes, std::size_t count, off_t offset) {
    while (count > 0) {
        // A write may take fewer bytes than asked, so the rest is tried again from where it
        // stopped. With 10 bytes and a Short fault on the first write, 5 go out at offset and 5 at
        // offset + 5, and the plan counts two writes. A count of 0 succeeds without any call.
        const ssize_t written = writeOnce(descriptor, bytes, count, offset);
        if (written < 0) {
            return false;
        }
        // No progress without an error would repeat forever, and errno would be stale, so it is
        // reported as a full disk.
        if (written == 0) {
            errno = ENOSPC;
            return false;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
        offset += written;
    }
    return true;
}

ssize_t hostReadUpTo(int descriptor, uint8_t* bytes, std::size_t count, off_t offset) {
    std::size_t total = 0;
    while (total < count) {
        const ssize_t got = readOnce(descriptor, bytes + total, count - total, offset + static_cast<off_t>(total));
        // An error discards the count of bytes already read, though they are in the buffer.
        if (got < 0) {
            return -1;
        }
        // The end of the file is no error: the caller gets a total below count and must compare
        // the two to notice a short file.
        if (got == 0) {
            break;
        }
        total += static_cast<std::size_t>(got);
    }
    return static_cast<ssize_t>(total);
}

int hostFsync(int descriptor) {
    if (planned()) [[unlikely]] {
        if (const HostCallFault* fault = hostCallPlan->take(HostCall::Fsync, descriptor))
            return failWith(*fault);
    }
    return retried([&] { return ::fsync(descriptor); });
}

int hostFtruncate(int descriptor, off_t length) {
    if (planned()) [[unlikely]] {
        if (const HostCallFault* fault = hostCallPlan->take(HostCall::Ftruncate, descriptor))
            return failWith(*fault);
    }
    return retried([&] { return ::ftruncate(descriptor, length); });
}

int hostFchmod(int descriptor, mode_t mode) {
    if (planned()) [[unlikely]] {
        if (const HostCallFault* fault = hostCallPlan->take(HostCall::Fchmod, descriptor))
            return failWith(*fault);
    }
    return ::fchmod(descriptor, mode);
}

int hostFchown(int descriptor, uid_t owner, gid_t group) {
    if (planned()) [[unlikely]] {
        if (const HostCallFault* fault = hostCallPlan->take(HostCall::Fchown, descriptor))
            return failWith(*fault);
    }
    return ::fchown(descriptor, owner, group);
}

int hostRename(const std::string& from, const std::string& to) {
    if (planned()) [[unlikely]] {
        // The plan records only the old name as the subject; the new one does not appear in the
        // list of calls.
        if (const HostCallFault* fault = hostCallPlan->take(HostCall::Rename, from))
            return failWith(*fault);
    }
    return ::rename(from.c_str(), to.c_str());
}

int hostExchange(const std::string& first, const std::string& second) {
    if (planned()) [[unlikely]] {
        if (const HostCallFault* fault = hostCallPlan->take(HostCall::Exchange, first))
            return failWith(*fault);
    }
#ifdef RENAME_EXCHANGE
    // Swaps the two names in one atomic step, so neither is ever missing; both must exist.
    return ::renameat2(AT_FDCWD, first.c_str(), AT_FDCWD, second.c_str(), RENAME_EXCHANGE);
#else
    (void)second;
    // Where the headers lack the flag, the call fails as an unsupported one does, so a caller can
    // handle both cases alike.
    errno = ENOSYS;
    return -1;
#endif
}

int hostUnlink(const std::string& path) {
    if (planned()) [[unlikely]] {
        if (const HostCallFault* fault = hostCallPlan->take(HostCall::Unlink, path))
            return failWith(*fault);
    }
    return ::unlink(path.c_str());
}

int hostMakeTemporary(std::string& pattern) {
    if (planned()) [[unlikely]] {
        if (const HostCallFault* fault = hostCallPlan->take(HostCall::MakeTemporary, pattern))
            return failWith(*fault);
    }
    // mkostemp overwrites the trailing XXXXXX of its argument in place, so it gets a writable copy
    // with its own terminating zero.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    const int descriptor = retried([&] { return ::mkostemp(name.data(), O_CLOEXEC); });
    if (descriptor >= 0) {
        // The caller learns the name chosen through its own string, which keeps the pattern on
        // failure.
        pattern = name.data();
        // The MakeTemporary record holds the pattern, but later calls on this descriptor are
        // recorded under the real name.
        if (planned()) [[unlikely]]
            hostCallPlan->opened(descriptor, pattern);
    }
    return descriptor;
}
