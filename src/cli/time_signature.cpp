// SPDX-License-Identifier: GPL-3.0-or-later
#include "cli/time_signature.h"

#include <charconv>

namespace {

constexpr int kMostBeats = 255;  // one byte in a MIDI file
constexpr int kShortestBeatType = 32;

std::optional<int> wholeNumber(std::string_view digits) {
    // Three digits at most cannot overflow an int, so the result of from_chars needs no check.
    // Signs and blanks are refused; leading zeros pass, "03" being 3.
    if (digits.empty() || digits.size() > 3 || digits.find_first_not_of("0123456789") != std::string_view::npos) {
        return std::nullopt;
    }
    int value = 0;
    std::from_chars(digits.data(), digits.data() + digits.size(), value);
    return value;
}

}  // namespace

std::optional<TimeSignature> parseTimeSignature(std::string_view text) {
    // The first "/" divides the text; a second one falls into the lower part and is refused there
    // as no digit.
    const auto slash = text.find('/');
    if (slash == std::string_view::npos) {
        return std::nullopt;
    }
    const auto beats = wholeNumber(text.substr(0, slash));
    const auto beatType = wholeNumber(text.substr(slash + 1));
    if (!beats || !beatType || *beats < 1 || *beats > kMostBeats) {
        return std::nullopt;
    }
    // A power of two up to the thirty-second note.
    if (*beatType < 1 || *beatType > kShortestBeatType || (*beatType & (*beatType - 1)) != 0) {
        // 6 ends here because 6 & 5 is 4, while 8 & 7 is 0 and passes. 0 would pass the bit test
        // too, so the range test has to stop it.
        return std::nullopt;
    }
    return TimeSignature{*beats, *beatType};
}
