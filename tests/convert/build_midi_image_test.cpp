// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/build_midi_image.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "convert/encode_var_len.h"
#include "convert/midi_bytes.h"
#include "convert/midi_key.h"
#include "convert/midi_ticks.h"

namespace {

// Checks whole MIDI images against bytes worked out by hand, and their note events against a
// second calculation in floating-point ticks. Small scores are compared with fixedPart, which
// spells out the header and opening meta events, followed by literal note events. The random
// melodies skip that part and compare the events with eventsByTheTicks, which carries silence
// forward as a pending delta.
Note note(int16_t step, int16_t value, int16_t dots = 0, int16_t accidental = 0) {
    return Note{step, value, dots, accidental, 0, 0};
}
Note rest(int16_t value) {
    return Note{0, value, 0, 0, -1, 0};
}

// The track length sits in bytes 18 to 21 and counts what follows it. The name starts at byte 34
// and 39 fixed bytes come after it, so note events begin at 73 plus its length. nameLength must
// equal the number of bytes in nameHex.
std::string fixedPart(const std::string& nameHex, int nameLength, const std::string& trackLengthHex,
                      const std::string& tempoHex) {
    return hexBytes("4D 54 68 64 00 00 00 06 00 00 00 01 00 C0 4D 54 72 6B " + trackLengthHex +
                    " 00 FF 58 04 04 02 18 08 00 FF 03 " + asHex(std::string(1, static_cast<char>(nameLength))) + " " +
                    nameHex + " 00 FF 01 11 " + asHex("ROVAL BENTIS 1994") + " 00 FF 51 03 " + tempoHex +
                    " 00 FF 59 02 00 00 00 FF 21 01 00");
}

// The note lasts 192 ticks and the gap is 120 / 8 = 15, so note-off comes after 177 (81 31) and
// the end of track after 15 (0F). The track length is 90 - 22 = 68, or 44 in hexadecimal.
TEST(BuildMidiImage, OneQuarterNoteAtTempo120) {
    std::vector<Note> notes = {note(15, 4)};
    std::string image = buildMidiImage("SONG", 120, notes);
    std::string expected =
        fixedPart(asHex("SONG"), 4, "00 00 00 44", "07 A1 20") + hexBytes("00 90 3C 40 81 31 80 3C 40 0F FF 2F 00");
    EXPECT_EQ(asHex(image), asHex(expected));
    EXPECT_EQ(image.size(), 90u);
}

// The gap is 11.25 ticks, and the rest writes no event but adds its 192 to it: 203.25 goes out as
// 203 (81 4B). The dotted eighth sounds for 144 - 11.25 = 132.75 ticks, written as 133 (81 05).
TEST(BuildMidiImage, NoteRestAndDottedSharpAtTempo90) {
    std::vector<Note> notes = {note(15, 4), rest(4), note(17, 5, 1, 1)};
    std::string image = buildMidiImage("SONG", 90, notes);
    std::string expected = fixedPart(asHex("SONG"), 4, "00 00 00 4E", "0A 2C 2A") +
                           hexBytes("00 90 3C 40 81 35 80 3C 40 81 4B 90 41 40 81 05 80 41 40 0B FF 2F 00");
    EXPECT_EQ(asHex(image), asHex(expected));
    EXPECT_EQ(image.size(), 100u);
}

TEST(BuildMidiImage, EmptyScoreIsTheFixedPartAndTheEnd) {
    std::string image = buildMidiImage("SONG", 90, {});
    EXPECT_EQ(asHex(image), asHex(fixedPart(asHex("SONG"), 4, "00 00 00 3B", "0A 2C 2A") + hexBytes("00 FF 2F 00")));
    EXPECT_EQ(image.size(), 81u);
}

TEST(BuildMidiImage, ALongerNameMovesTheTempoBytes) {
    const std::string name = "C:\\TUNES\\MELODIA";
    std::string image = buildMidiImage(name, 60, {});
    // The tempo value follows the 34 bytes before the name, the 21-byte text event and four bytes
    // of its own event: 34 + 21 + 4 = 59.
    const std::size_t at = 59 + name.size();
    EXPECT_EQ(asHex(image.substr(at, 3)), "0F 42 40");
    EXPECT_EQ(image.size(), 73 + name.size() + 4);
    EXPECT_EQ(image.substr(34, name.size()), name);
    EXPECT_EQ(static_cast<std::size_t>(static_cast<unsigned char>(image[21])), image.size() - 22);
}

// The three bytes hold 60,000,000 / tempo, the microseconds per quarter note, with the fraction
// dropped: 90 gives 666,666. Tempo 3 would need 20,000,000, more than the 16,777,215 that three
// bytes hold.
TEST(BuildMidiImage, TempoBytes) {
    const struct {
        int16_t tempo;
        const char* bytes;
    } cases[] = {{30, "1E 84 80"},  {60, "0F 42 40"},  {90, "0A 2C 2A"}, {100, "09 27 C0"},
                 {120, "07 A1 20"}, {250, "03 A9 80"}, {4, "E4 E1 C0"}};  // 4: the lowest that fits
    for (const auto& c : cases) {
        auto bytes = tempoBytes(c.tempo);
        EXPECT_EQ(asHex(std::string(bytes.begin(), bytes.end())), c.bytes) << c.tempo;
    }
}

TEST(BuildMidiImage, FourThousandNotesPassThe32KLimitWithAFourByteTrackLength) {
    // Quarter notes at tempo 250, nine bytes of events each: over 32,767 bytes.
    std::vector<Note> notes(4000, note(36, 4, 0, 1));
    std::string image = buildMidiImage("BIG", 250, notes);
    const std::size_t count = image.size() - 22;
    EXPECT_GT(image.size(), 32767u);
    EXPECT_EQ(asHex(image.substr(18, 4)),
              asHex(std::string{static_cast<char>(count >> 24), static_cast<char>((count >> 16) & 0xFF),
                                static_cast<char>((count >> 8) & 0xFF), static_cast<char>(count & 0xFF)}));
    EXPECT_EQ(image.substr(image.size() - 3), hexBytes("FF 2F 00"));
}

// The note events by the reals of the rules: lengths in ticks, a gap of
// tempo / 8 ticks, and each delta written by encodeVarLen.
std::string eventsByTheTicks(int16_t tempo, const std::vector<Note>& notes) {
    std::string events;
    double pending = 0;
    for (const Note& each : notes) {
        const double length = midiTicks(each);
        if (each.rest != 0) {
            pending += length;
            continue;
        }
        const char key = static_cast<char>(midiKey(each));
        // Shortening must leave more than tempo / 4 ticks. At tempo 128 a sixteenth would drop
        // from 48 to exactly 32, so it keeps all 48 and leaves no gap.
        double sound = length - tempo / 8.0;
        if (!(sound > tempo / 4.0))
            sound = length;
        events += encodeVarLen(pending) + std::string{'\x90', key, 0x40};
        events += encodeVarLen(sound) + std::string{'\x80', key, 0x40};
        pending = length - sound;
    }
    return events + encodeVarLen(pending);
}

// Melodies of every kind, damaged fields included (the converter refuses only
// keys outside 0..127), at tempos from the lowest the converter takes to the
// highest a header holds: the whole numbers of eighths it counts in must give
// the events of the reals.
TEST(BuildMidiImage, EventsAreThoseOfTheTicksAtAnyTempo) {
    std::mt19937 random(1994);
    auto pick = [&random](int low, int high) {
        return static_cast<int16_t>(std::uniform_int_distribution<int>(low, high)(random));
    };
    // 16, 64, 128 and 256 leave some note exactly tempo / 4 ticks when shortened.
    const int16_t tempos[] = {4, 5, 7, 16, 30, 60, 64, 90, 100, 120, 128, 133, 250, 256, 1000, 4096, 32767};
    for (int16_t tempo : tempos) {
        for (int round = 0; round < 12; ++round) {
            const int count = round == 0 ? 4000 : pick(0, 600);
            const int restShare = round % 4 == 3 ? 90 : 15;  // some melodies mostly rests
            std::vector<Note> notes;
            while (static_cast<int>(notes.size()) < count) {
                Note each{pick(1, 50), pick(-2, 11), pick(-1, 3), pick(-1, 6), 0, pick(-5, 5)};
                // Any nonzero rest field marks a rest, so about a third of them carry 1 to 9
                // instead of -1.
                if (pick(1, 100) <= restShare)
                    each.rest = pick(1, 3) == 1 ? pick(1, 9) : int16_t{-1};
                if (each.rest == 0 && midiKey(each) > 127)
                    continue;
                notes.push_back(each);
            }
            const std::string name = "MELODIA";
            const std::string image = buildMidiImage(name, tempo, notes);
            const std::size_t fixed = 73 + name.size();
            // Even an empty melody leaves a one-byte delta and the three-byte end event; with less
            // than that, the length passed to substr below could wrap around.
            ASSERT_GE(image.size(), fixed + 4);
            ASSERT_EQ(asHex(image.substr(fixed, image.size() - fixed - 3)), asHex(eventsByTheTicks(tempo, notes)))
                << "tempo " << tempo << ", melody " << round;
            ASSERT_EQ(image.substr(image.size() - 3), hexBytes("FF 2F 00"));
        }
    }
}

}  // namespace
