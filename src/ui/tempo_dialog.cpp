// SPDX-License-Identifier: GPL-3.0-or-later
#include "ui/tempo_dialog.h"

#include <string>

#include "core/score_model.h"
#include "platform/raster_surface.h"
#include "ui/box.h"
#include "ui/line_input.h"
#include "ui/text_output.h"

namespace {
// Asks for a tempo in a small box, reading the typed text as a number that may carry an exponent.
// Each try starts again from the current score.tempo, so a rejected entry is replaced by the old
// value.
constexpr int kLowestTempo = 30;
constexpr int kHighestTempo = 250;
constexpr int kTempoDigits = 3;
// Far above any tempo, far below the limit of the type.
constexpr int64_t kValueCeiling = 1'000'000'000'000;

bool isDigit(char c) {
    return c >= '0' && c <= '9';
}

// value * 10 + digit, held at the ceiling once it gets there.
int64_t appendDigit(int64_t value, char digit) {
    // Up to this threshold, ten times the value plus 9 still fits under the ceiling.
    if (value > (kValueCeiling - 9) / 10) {
        return kValueCeiling;
    }
    return value * 10 + (digit - '0');
}
}  // namespace

int64_t tempoTextValue(const std::string& text) {
    size_t position = 0;
    int64_t value = 0;
    while (position < text.size() && isDigit(text[position])) {
        value = appendDigit(value, text[position]);
        ++position;
    }
    // A letter with nothing after it is no exponent: "12E" reads as 12.
    if (position == 0 || position + 1 >= text.size()) {
        return value;
    }
    const char marker = text[position];
    if ((marker != 'E' && marker != 'D') || !isDigit(text[position + 1])) {
        return value;
    }
    int64_t exponent = 0;
    for (++position; position < text.size() && isDigit(text[position]); ++position) {
        exponent = appendDigit(exponent, text[position]);
    }
    // Stops at zero or at the ceiling, so a huge exponent costs only a few passes. "3E1" becomes
    // 30, which the dialog accepts.
    for (int64_t k = 0; k < exponent && value != 0 && value < kValueCeiling; ++k) {
        value = value > kValueCeiling / 10 ? kValueCeiling : value * 10;
    }
    return value;
}

void tempoDialog() {
    setColours(15, 1);
    drawBox(20, 20, 24, 3);
    moveTextCursor(21, 22);
    printColoured("Tempo (30-250):");
    std::string text;
    int64_t value = 0;
    do {
        moveTextCursor(21, 38);
        setColours(4, 7);
        text = std::to_string(score.tempo);
        lineInput(text, kTempoDigits);
        value = tempoTextValue(text);
    } while (!text.empty() && (value < kLowestTempo || value > kHighestTempo));
    // Empty text keeps the old tempo. Otherwise the loop has ensured 30 to 250, so the cast loses
    // nothing.
    if (!text.empty()) {
        score.tempo = static_cast<int16_t>(value);
    }
}
