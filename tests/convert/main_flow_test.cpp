// SPDX-License-Identifier: GPL-3.0-or-later
#include "convert/main_flow.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "convert/build_midi_image.h"
#include "files/score_records.h"
#include "platform/command_tail.h"
#include "platform/platform_failure.h"
#include "support/scratch_directory.h"

namespace {

// A melody of every value, dot and accidental over the editor's range, with
// a rest now and then, so that the deltas carried from one batch of records
// to the next vary.
std::vector<Note> melody(int count) {
    std::vector<Note> notes = {Note{0, 90, 0, 0, 0, 1}};
    for (int i = 0; i < count; ++i) {
        const bool rest = i % 7 == 3;
        notes.push_back(Note{static_cast<int16_t>(rest ? 0 : 1 + i % 36), static_cast<int16_t>(1 + i % 9),
                             static_cast<int16_t>(i % 3), static_cast<int16_t>(rest ? 0 : i % 5),
                             static_cast<int16_t>(rest ? -1 : 0), 0});
    }
    return notes;
}

// Runs the converter on NAME; the status it ends with (0 on success) and
// what it wrote to stderr.
int convert(const std::string& name, std::string& errors) {
    setCommandTail({name});
    testing::internal::CaptureStderr();
    int status = 0;
    try {
        runConverter();
    } catch (const ProgramExit& exit) {
        status = exit.status();
    }
    errors = testing::internal::GetCapturedStderr();
    return status;
}

// The score is read and built a batch of records at a time: the MIDI file
// must be the one built from the whole score at once, for scores ending
// before, at and after the edges of the batches.
TEST(ConverterRun, ScoresOfEveryLengthGiveTheImageOfTheWholeScore) {
    ScratchDirectory scratch;
    for (int count : {0, 1, 254, 255, 256, 257, 511, 512, 513, 1000, 4000}) {
        const std::vector<Note> notes = melody(count);
        writeHostFile("SONG.CTV", encodeScoreImage(notes));
        std::string errors;
        ASSERT_EQ(convert("SONG", errors), 0) << count << ": " << errors;
        const std::string expected = buildMidiImage("SONG", 90, std::span<const Note>(notes).subspan(1));
        ASSERT_EQ(readHostFile("SONG.MID"), expected) << count << " notes";
    }
}

// A key outside 0..127 is refused with the number of its record, the first
// such one wherever the batches of records end, and nothing is written.
TEST(ConverterRun, TheFirstKeyOutsideTheMidiRangeIsNamedAndNothingWritten) {
    ScratchDirectory scratch;
    const struct {
        std::vector<int> badElements;
        const char* message;
    } cases[] = {
        {{1}, "record 2: MIDI key 128"},
        {{255}, "record 256: MIDI key 128"},
        {{256}, "record 257: MIDI key 128"},
        {{257, 3000}, "record 258: MIDI key 128"},
        {{2999, 3000}, "record 3000: MIDI key 128"},
        {{4000}, "record 4001: MIDI key 128"},
    };
    for (const auto& c : cases) {
        std::vector<Note> notes = melody(4000);
        for (int element : c.badElements)
            notes[static_cast<std::size_t>(element)] = Note{54, 4, 0, 1, 0, 0};  // key 128
        writeHostFile("BAD.CTV", encodeScoreImage(notes));
        std::string errors;
        EXPECT_EQ(convert("BAD", errors), 1) << c.message;
        EXPECT_NE(errors.find(std::string("ctv2mid: BAD: ") + c.message + " outside 0..127 (step 54)"),
                  std::string::npos)
            << errors;
        EXPECT_EQ(hostListing(), "BAD.CTV") << c.message;
    }
}

}  // namespace
