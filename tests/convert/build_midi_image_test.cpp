#include "convert/build_midi_image.h"

#include <gtest/gtest.h>

#include <vector>

#include "convert/midi_bytes.h"

namespace {

Note note(int16_t step, int16_t value, int16_t dots = 0, int16_t accidental = 0) {
    return Note{step, value, dots, accidental, 0, 0};
}
Note rest(int16_t value) {
    return Note{0, value, 0, 0, -1, 0};
}

std::string fixedPart(const std::string& nameHex, int nameLength, const std::string& trackLengthHex,
                      const std::string& tempoHex) {
    return hexBytes("4D 54 68 64 00 00 00 06 00 00 00 01 00 C0 4D 54 72 6B " + trackLengthHex +
                    " 00 FF 58 04 04 02 18 08 00 FF 03 " + asHex(std::string(1, static_cast<char>(nameLength))) + " " +
                    nameHex + " 00 FF 01 11 " + asHex("ROVAL BENTIS 1994") + " 00 FF 51 03 " + tempoHex +
                    " 00 FF 59 02 00 00 00 FF 21 01 00");
}

TEST(BuildMidiImage, OneQuarterNoteAtTempo120) {
    std::vector<Note> notes = {note(15, 4)};
    std::string image = buildMidiImage("SONG", 120, notes);
    std::string expected =
        fixedPart(asHex("SONG"), 4, "00 00 00 44", "07 A1 20") + hexBytes("00 90 3C 40 81 31 80 3C 40 0F FF 2F 00");
    EXPECT_EQ(asHex(image), asHex(expected));
    EXPECT_EQ(image.size(), 90u);
}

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
    const std::size_t at = 59 + name.size();
    EXPECT_EQ(asHex(image.substr(at, 3)), "0F 42 40");
    EXPECT_EQ(image.size(), 73 + name.size() + 4);
    EXPECT_EQ(image.substr(34, name.size()), name);
    EXPECT_EQ(static_cast<std::size_t>(static_cast<unsigned char>(image[21])), image.size() - 22);
}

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

}  // namespace
