// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Small questions about host paths, answered by the C library alone (the
// web edition carries every byte of code it links).

#include <string>

// The working directory; empty when it cannot be had (removed, or longer
// than a path may be).
std::string hostWorkingDirectory();
// The path with every link and "." and ".." resolved, so that two names of
// one file compare equal; for a file yet to be made, its directory
// resolved; the path itself when neither can be.
std::string resolvedHostPath(const std::string& path);
// A relative path taken from the working directory.
std::string absoluteHostPath(const std::string& path);
// The last component ("" for a path ending in "/"), and all before it ("/"
// for a name in the root, "" for a bare name).
std::string hostFileName(const std::string& path);
std::string hostParentPath(const std::string& path);
// The file name without its last extension (".profile" keeps its dot).
std::string hostFileStem(const std::string& path);
