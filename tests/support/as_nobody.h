// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Parts of a test run as an ordinary user. Root may write any file, so a
// permission case checked as root proves nothing about the users who run
// the programs: the action runs in a child process that has become the user
// nobody (user and group 65534, no other groups) and hands back a text,
// which the test then checks together with what the child left on disk.

#include <sys/types.h>

#include <functional>
#include <string>

constexpr uid_t kNobodyUser = 65534;
constexpr gid_t kNobodyGroup = 65534;

// Whether this process can become nobody: it runs as root.
bool canBecomeNobody();

// The text the action returned in a child process running as nobody, or a
// text beginning with "child:" that says why there is none (the child could
// not become nobody, the action raised, or the child died).
std::string asNobody(const std::function<std::string()>& action);
