// SPDX-License-Identifier: GPL-3.0-or-later
// The time and key signature given on the command line, in the bytes of the
// meta events that open the track.

#include "convert/midi_signatures.h"

#include <gtest/gtest.h>

#include <vector>

#include "convert/build_midi_image.h"
#include "convert/midi_bytes.h"

namespace {

TEST(MidiSignatures, TimeSignatureBytes) {
    const struct {
        TimeSignature time;
        const char* bytes;  // beats, beat type as a power of two, clocks a click, 32nds a quarter
    } cases[] = {
        {{4, 4}, "04 02 18 08"},  {{3, 4}, "03 02 18 08"},  {{2, 2}, "02 01 30 08"},   {{6, 8}, "06 03 24 08"},
        {{9, 8}, "09 03 24 08"},  {{12, 8}, "0C 03 24 08"}, {{3, 8}, "03 03 0C 08"},   {{5, 4}, "05 02 18 08"},
        {{6, 4}, "06 02 48 08"},  {{1, 1}, "01 00 60 08"},  {{6, 1}, "06 00 60 08"},  // 288 clocks fit no byte
        {{7, 32}, "07 05 03 08"}, {{6, 32}, "06 05 09 08"}, {{255, 4}, "FF 02 48 08"},
    };
    for (const auto& c : cases) {
        const auto bytes = timeSignatureBytes(c.time);
        EXPECT_EQ(asHex(std::string(bytes.begin(), bytes.end())), c.bytes) << c.time.beats << "/" << c.time.beatType;
    }
}

TEST(MidiSignatures, KeySignatureBytes) {
    const struct {
        KeySignature key;
        const char* bytes;  // sharps or, below zero, flats; 1 for minor
    } cases[] = {
        {{0, false}, "00 00"},  {{2, false}, "02 00"},  {{6, false}, "06 00"},
        {{-2, false}, "FE 00"}, {{-7, false}, "F9 00"}, {{7, false}, "07 00"},
        {{0, true}, "00 01"},   {{4, true}, "04 01"},   {{-6, true}, "FA 01"},
    };
    for (const auto& c : cases) {
        const auto bytes = keySignatureBytes(c.key);
        EXPECT_EQ(asHex(std::string(bytes.begin(), bytes.end())), c.bytes) << c.key.fifths << c.key.minor;
    }
}

// Where the data of the two meta events sit for a name of length L: the time
// signature's four bytes from 26, the key signature's two from 66 + L.
TEST(MidiSignatures, GivenOnesReplaceTheTemplatesAndNothingElseChanges) {
    const std::vector<Note> notes = {Note{15, 4, 0, 0, 0, 0}, Note{17, 5, 1, 1, 0, 0}};
    for (const std::string& name : {std::string("SONG"), std::string("My Song"), std::string(127, 'x')}) {
        const std::string plain = buildMidiImage(name, 90, notes);
        const std::size_t keyAt = 66 + name.size();
        ASSERT_EQ(asHex(plain.substr(22, 8)), "00 FF 58 04 04 02 18 08");
        ASSERT_EQ(asHex(plain.substr(keyAt - 4, 6)), "00 FF 59 02 00 00");

        std::string image = plain;
        applySignatures(image, {});
        EXPECT_EQ(image, plain) << "without signatures every byte stays";

        image = plain;
        applySignatures(image, {TimeSignature{3, 4}, KeySignature{2, false}});
        ASSERT_EQ(image.size(), plain.size());
        EXPECT_EQ(asHex(image.substr(26, 4)), "03 02 18 08");
        EXPECT_EQ(asHex(image.substr(keyAt, 2)), "02 00");
        for (std::size_t i = 0; i < image.size(); ++i) {
            if ((i < 26 || i >= 30) && (i < keyAt || i >= keyAt + 2)) {
                EXPECT_EQ(image[i], plain[i]) << "byte " << i << " with the name " << name;
            }
        }

        image = plain;
        applySignatures(image, {std::nullopt, KeySignature{-3, true}});
        EXPECT_EQ(asHex(image.substr(26, 4)), "04 02 18 08");
        EXPECT_EQ(asHex(image.substr(keyAt, 2)), "FD 01");
        image = plain;
        applySignatures(image, {TimeSignature{6, 8}, std::nullopt});
        EXPECT_EQ(asHex(image.substr(26, 4)), "06 03 24 08");
        EXPECT_EQ(asHex(image.substr(keyAt, 2)), "00 00");
    }
}

}  // namespace
