// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The --time and --key options of the converters, read from the command line.

#include <optional>

#include "cli/command_options.h"
#include "cli/key_signature.h"
#include "cli/time_signature.h"

// The last --time given, nullopt without one. Throws UsageError for a text
// that is no time signature.
std::optional<TimeSignature> timeSignatureOption(const ParsedArguments& arguments);

// The last --key given, nullopt without one. Throws UsageError for a text
// that is no key.
std::optional<KeySignature> keySignatureOption(const ParsedArguments& arguments);
