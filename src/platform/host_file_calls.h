// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Every call the DOS file services make on the host's files passes through
// here: one small place that retries a call a signal interrupted, and the
// only one that touches the host's file system when a score is loaded or
// saved or a MIDI file written. Each returns what the host call returns,
// with errno set on failure. A test may make any of them fail through a
// plan of faults (host_call_plan.h).

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>
#include <cstdint>
#include <string>

int hostOpen(const std::string& path, int flags, mode_t mode = 0);
int hostClose(int descriptor);
int hostFstat(int descriptor, struct stat& info);
int hostStat(const std::string& path, struct stat& info);
int hostLstat(const std::string& path, struct stat& info);
// Whether the user may write the file, judged by the kernel with the
// effective user and groups (0, or -1 with errno).
int hostAccessWrite(const std::string& path);
// The path with every symbolic link resolved (0, or -1 with errno).
int hostRealPath(const std::string& path, std::string& resolved);

// All bytes at an offset (a write of 0 bytes counts as a full disk); false
// with errno set on failure.
bool hostWriteAllAt(int descriptor, const uint8_t* bytes, std::size_t count, off_t offset);
// Up to count bytes at an offset, stopping at the end of the file: the number
// read, or -1.
ssize_t hostReadUpTo(int descriptor, uint8_t* bytes, std::size_t count, off_t offset);

int hostFsync(int descriptor);
int hostFtruncate(int descriptor, off_t length);
int hostFchmod(int descriptor, mode_t mode);
int hostFchown(int descriptor, uid_t owner, gid_t group);
int hostRename(const std::string& from, const std::string& to);
// Swaps what two names lead to, both of which must exist, in one step;
// fails with EINVAL (or ENOSYS) where the file system cannot.
int hostExchange(const std::string& first, const std::string& second);
int hostUnlink(const std::string& path);
// A new file from a pattern ending in XXXXXX, which receives its name.
int hostMakeTemporary(std::string& pattern);
