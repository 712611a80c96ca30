// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fuzz targets work on real files: each run makes a fresh directory,
// makes it the current one, and removes it at exit.

#include <cstddef>
#include <cstdint>
#include <string>

// Creates the directory (in memory when /dev/shm is there, as the writes are
// many) and changes into it. Called once, from LLVMFuzzerInitialize, before
// libFuzzer reads its arguments: corpus folders, input files and artifact
// paths given relative to the starting directory are made absolute, and
// crashes are saved in the starting directory unless -artifact_prefix says
// otherwise.
void enterScratchDirectory(int* argc, char*** argv);

// Writes the bytes as the file NAME in the current directory.
void writeScratchFile(const std::string& name, const uint8_t* data, size_t size);

// The whole file, or empty when it is missing.
std::string readScratchFile(const std::string& name);

// Aborts with the message when the check fails: libFuzzer keeps the input.
void fuzzCheck(bool ok, const char* what);
