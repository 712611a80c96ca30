#include "convert/midi_ticks.h"

#include <array>

namespace {

// Ticks by value class, 1 (breve) .. 9 (128th); 192 is a quarter note.
constexpr int32_t kTicksByValue[10] = {0, 1536, 768, 384, 192, 96, 48, 24, 12, 6};

// In eighths, with no dot, one dot and two dots, worked out once: a lookup
// instead of a branch on the dots, which a melody changes from note to note.
constexpr auto kEighthsByValueAndDots = [] {
    std::array<std::array<int32_t, 3>, 10> table{};
    for (std::size_t value = 0; value < table.size(); ++value) {
        const int32_t eighths = 8 * kTicksByValue[value];
        table[value] = {eighths, eighths + eighths / 2, eighths + eighths / 2 + eighths / 4};
    }
    return table;
}();

}  // namespace

int32_t midiTickEighths(const Note& note) {
    // Unknown values count 0 ticks (row 0), unknown dots none (column 0).
    const auto value = static_cast<uint16_t>(note.value);
    const auto dots = static_cast<uint16_t>(note.dots);
    return kEighthsByValueAndDots[value <= 9 ? value : 0][dots <= 2 ? dots : 0];
}

double midiTicks(const Note& note) {
    return midiTickEighths(note) / 8.0;
}
