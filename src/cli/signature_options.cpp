// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/signature_options.h"

#include <string>

namespace {

// The last value of the option read by parse; nullopt without one.
template <typename Value>
std::optional<Value> readOption(const ParsedArguments& arguments, const std::string& name,
                                std::optional<Value> (*parse)(std::string_view), const std::string& wanted) {
    // Only the last value is parsed, so a malformed one before it goes unnoticed: "--time=x
    // --time=3/4" gives 3/4.
    const std::string* text = arguments.last(name);
    if (text == nullptr) {
        return std::nullopt;
    }
    auto value = parse(*text);
    if (!value) {
        // "--time=5/3" ends here with "--time: '5/3' is no time signature (...)".
        throw UsageError("--" + name + ": '" + *text + "' is no " + wanted);
    }
    return value;
}

}  // namespace

std::optional<TimeSignature> timeSignatureOption(const ParsedArguments& arguments) {
    // The name has to be the long name in the converter's option table, or last finds nothing and
    // the option counts as not given.
    return readOption(arguments, "time", parseTimeSignature, "time signature (N/D: 3/4, 6/8, 2/2, ...)");
}

std::optional<KeySignature> keySignatureOption(const ParsedArguments& arguments) {
    return readOption(arguments, "key", parseKeySignature, "key (C, F#, Bb, Am, C#m, ...)");
}
