#pragma once
// A time signature given on the command line: N/D.

#include <optional>
#include <string_view>

struct TimeSignature {
    int beats = 4;     // 1..99
    int beatType = 4;  // 1, 2, 4, 8, 16, 32 or 64

    // The length of one bar in the score's units (128 to a quarter).
    int measureUnits() const;
    bool operator==(const TimeSignature&) const = default;
};

std::optional<TimeSignature> parseTimeSignature(std::string_view text);
