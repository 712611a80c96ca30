#pragma once
// A whole host file read into memory, refused above a size limit.

#include <cstddef>
#include <string>

// Throws std::runtime_error with the system's reason, or when the file is
// not a regular file or is longer than limitBytes.
std::string readHostFileBytes(const std::string& path, std::size_t limitBytes);
