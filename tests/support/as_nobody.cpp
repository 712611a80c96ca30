// SPDX-License-Identifier: GPL-3.0-or-later
#include "support/as_nobody.h"

#include <grp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <exception>

// Forks a child that gives up root, runs the action there and sends its text to the parent through
// a pipe. The parent reads to the end of the pipe before it waits, so a text larger than the pipe
// holds cannot block both. Failures come back as texts beginning with "child:".
bool canBecomeNobody() {
    return ::geteuid() == 0;
}

namespace {

// A write may take part of the text, so done marks where the next one starts. An interrupted write
// is repeated; another error ends the sending early.
void writeAll(int descriptor, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t written = ::write(descriptor, text.data() + done, text.size() - done);
        if (written < 0 && errno == EINTR) {
            continue;
        }
        if (written <= 0) {
            return;
        }
        done += static_cast<std::size_t>(written);
    }
}

[[noreturn]] void runChild(int descriptor, const std::function<std::string()>& action) {
    std::string text;
    // The groups go first, while the process is still root: after setresuid it may no longer
    // change them. Setting the saved ids too leaves no way back to root.
    if (::setgroups(0, nullptr) != 0 || ::setresgid(kNobodyGroup, kNobodyGroup, kNobodyGroup) != 0 ||
        ::setresuid(kNobodyUser, kNobodyUser, kNobodyUser) != 0) {
        text = std::string("child: cannot become nobody: ") + std::strerror(errno);
    } else {
        try {
            text = action();
        } catch (const std::exception& error) {
            text = std::string("child: raised ") + error.what();
        } catch (...) {
            text = "child: raised something";
        }
    }
    writeAll(descriptor, text);
    ::close(descriptor);
    ::_exit(0);  // nothing of the test runner's may run twice
}

}  // namespace

std::string asNobody(const std::function<std::string()>& action) {
    int ends[2];
    if (::pipe(ends) != 0) {
        return std::string("child: no pipe: ") + std::strerror(errno);
    }
    const pid_t child = ::fork();
    if (child < 0) {
        ::close(ends[0]);
        ::close(ends[1]);
        return std::string("child: no fork: ") + std::strerror(errno);
    }
    if (child == 0) {
        ::close(ends[0]);
        // Does not return, so the child never reaches the parent's half below.
        runChild(ends[1], action);
    }
    ::close(ends[1]);
    std::string text;
    char buffer[4096];
    for (;;) {
        const ssize_t got = ::read(ends[0], buffer, sizeof buffer);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got <= 0) {
            break;
        }
        text.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(ends[0]);
    int status = 0;
    while (::waitpid(child, &status, 0) < 0 && errno == EINTR) {
    }
    // A death by signal replaces the text read, which may be cut short.
    if (WIFSIGNALED(status)) {
        return "child: killed by signal " + std::to_string(WTERMSIG(status));
    }
    return text;
}
