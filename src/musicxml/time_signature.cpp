/*
 * Reads a time signature written as N/D and works out the length of its bar; text that does not
 * fit the form or the ranges gives no value.
 */
#include "musicxml/time_signature.h"

#include <charconv>

int TimeSignature::measureUnits() const {
    // A whole note is 512 units, which every accepted beatType divides exactly: 6/8 gives 6 * 512
    // / 8 = 384.
    return beats * 512 / beatType;
}

std::optional<TimeSignature> parseTimeSignature(std::string_view text) {
    const std::size_t slash = text.find('/');
    if (slash == std::string_view::npos)
        return std::nullopt;
    auto number = [](std::string_view digits) -> std::optional<int> {
        if (digits.empty() || digits.size() > 2)
            return std::nullopt;
        int value = 0;
        const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        // from_chars stops quietly at the first character that is no digit, so "4x" is refused
        // only by comparing end.
        if (error != std::errc() || end != digits.data() + digits.size())
            return std::nullopt;
        return value;
    };
    const std::optional<int> beats = number(text.substr(0, slash));
    const std::optional<int> beatType = number(text.substr(slash + 1));
    if (!beats || !beatType || *beats < 1)
        return std::nullopt;
    switch (*beatType) {
        case 1:
        case 2:
        case 4:
        case 8:
        case 16:
        case 32:
        case 64:
            return TimeSignature{*beats, *beatType};
        default:
            return std::nullopt;
    }
}
