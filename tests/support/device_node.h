// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// A device of the test's own in its scratch folder. A test never names one of
// the machine's devices: were a refusal to break, a program run as root would
// replace it with a regular file. This node has the numbers of the null
// device, so reading it ends at once and writing it keeps nothing; replacing
// it harms nothing but the scratch folder.

#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

// Makes the node; an empty text when it is there, else why it cannot be made
// (only root may make device nodes).
inline std::string makeDeviceNode(const std::string& path) {
    if (::geteuid() != 0) {
        return "making a device node needs root";
    }
    if (::mknod(path.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
        return std::string("mknod ") + path + ": " + std::strerror(errno);
    }
    return "";
}
