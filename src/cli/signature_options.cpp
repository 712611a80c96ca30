#include "cli/signature_options.h"

std::optional<TimeSignature> timeSignatureOption(const ParsedArguments& arguments) {
    const std::string* text = arguments.last("time");
    if (text == nullptr) {
        return std::nullopt;
    }
    const auto time = parseTimeSignature(*text);
    if (!time) {
        throw UsageError("--time: '" + *text + "' is no time signature (N/D: 3/4, 6/8, 2/2, ...)");
    }
    return time;
}

std::optional<KeySignature> keySignatureOption(const ParsedArguments& arguments) {
    const std::string* text = arguments.last("key");
    if (text == nullptr) {
        return std::nullopt;
    }
    const auto key = parseKeySignature(*text);
    if (!key) {
        throw UsageError("--key: '" + *text + "' is no key (C, F#, Bb, Am, C#m, ...)");
    }
    return key;
}
