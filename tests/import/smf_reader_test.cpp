// SPDX-License-Identifier: GPL-3.0-or-later
// The MIDI file reader: what it reads from sound files, running status
// included, and the clear refusal of damaged and hostile ones.

#include "import/smf_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "import/midi_file_bytes.h"

namespace {

// The parts of an event that fit in a table row. The bytes of a meta event are left out and
// checked separately where they matter. The defaulted comparison is what lets EXPECT_EQ compare
// whole vectors of these.
struct Seen {
    int64_t tick;
    int status;
    int data1;
    int data2;
    bool operator==(const Seen&) const = default;
};

// Copies the events in file order, so a comparison also fails on an event that is missing, extra
// or out of place.
std::vector<Seen> seen(const MidiTrack& track) {
    std::vector<Seen> events;
    for (const MidiEvent& event : track.events)
        events.push_back(Seen{event.tick, event.status, event.data1, event.data2});
    return events;
}

// The time signature, track name, program change, controller and pitch bend are read past and give
// no event, but their deltas still move the clock on.
TEST(SmfReaderTest, ReadsNotesTempoAndKeySignatureWithTheirTicks) {
    const MidiFile file = readMidiFile(singleTrackFile(
        "00 FF 58 04 04 02 18 08  00 FF 51 03 07 A1 20  00 FF 59 02 FD 00  00 FF 03 02 41 42"
        "  00 90 3C 40  83 60 80 3C 40  00 C0 05  10 B0 07 64  00 E0 00 40  81 00 91 40 7F  00 81 40 00"));
    EXPECT_EQ(file.format, 0);
    EXPECT_EQ(file.division, 192);
    ASSERT_EQ(file.tracks.size(), 1u);
    // For a meta event the status is 0xFF and data1 its type. The delta 83 60 is 3 * 128 + 96 =
    // 480. The dropped controller adds 16 and the next Note On 81 00, which is 128, so that note
    // stands at 480 + 16 + 128 = 624.
    const std::vector<Seen> expected = {
        {0, 0xFF, 0x51, 0},  {0, 0xFF, 0x59, 0},   {0, 0x90, 60, 64},
        {480, 0x80, 60, 64}, {624, 0x91, 64, 127}, {624, 0x81, 64, 0},
    };
    EXPECT_EQ(seen(file.tracks[0]), expected);
    // The meta bytes are kept raw, without type and length: 07 A1 20 is 500000 microseconds a
    // quarter, and FD is -3 as a signed byte, three flats.
    EXPECT_EQ(file.tracks[0].events[0].meta, hex("07 A1 20"));
    EXPECT_EQ(file.tracks[0].events[1].meta, hex("FD 00"));
    EXPECT_EQ(file.tracks[0].endTick, 624);
}

// A data byte where a status is due belongs to the last channel status. The reader must also know
// how many data bytes that status takes: after C2 the group "00 09" is a delta and one byte, and
// reading two would swallow the next delta.
TEST(SmfReaderTest, RunningStatusCarriesTheLastChannelStatusOn) {
    // Note Ons and velocity-0 Note Ons under one status byte, a program
    // change with its one data byte under another.
    const MidiFile file =
        readMidiFile(singleTrackFile("00 90 3C 40  60 3C 00  00 3E 40  60 3E 00  00 C2 07  00 09  00 92 40 50"));
    // A Note On of velocity 0 stays 0x90 with data2 of 0 and is not turned into a Note Off, so
    // whoever uses the events has to treat it as the end of a note.
    const std::vector<Seen> expected = {
        {0, 0x90, 60, 64}, {96, 0x90, 60, 0}, {96, 0x90, 62, 64}, {192, 0x90, 62, 0}, {192, 0x92, 64, 80}};
    EXPECT_EQ(seen(file.tracks[0]), expected);
}

// Each kind of event between notes, once with its status byte and once
// repeated under running status where the standard allows it; a wrong
// count of data bytes for any of them shifts every byte after it, so the
// notes that follow must come out at their keys and ticks.
TEST(SmfReaderTest, EveryEventTakesItsOwnNumberOfBytes) {
    // The deltas of every case add up to 5 + 7 = 12, which lets one list of following notes serve
    // them all.
    const struct {
        const char* name;
        const char* events;            // from tick 0, with deltas 05 and 07
        // Empty for the kinds the reader passes over. Their bytes and deltas still count, and the
        // notes after them show it.
        std::vector<Seen> themselves;  // what the events are read as
    } cases[] = {
        {"note off, two data bytes", "05 83 30 40  07 31 41", {{5, 0x83, 48, 64}, {12, 0x83, 49, 65}}},
        {"note on, two data bytes", "05 94 30 40  07 31 00", {{5, 0x94, 48, 64}, {12, 0x94, 49, 0}}},
        {"key pressure, two data bytes", "05 A5 30 40  07 31 41", {}},
        {"control change, two data bytes", "05 B6 07 64  07 0A 40", {}},
        {"program change, one data byte", "05 C7 05  07 06", {}},
        {"channel pressure, one data byte", "05 D8 45  07 46", {}},
        {"pitch bend, two data bytes", "05 E9 00 40  07 7F 7F", {}},
        {"the channel messages in a row",
         "05 A5 30 40  00 D8 45  00 46  00 E9 00 40  00 C7 05  00 06  00 B6 07 64  07 0A 40",
         {}},
        {"system exclusive", "05 F0 03 7E 7F F7  07 F0 01 F7", {}},
        {"system exclusive continued (F7)", "05 F7 02 01 02  07 F7 00", {}},
        {"text meta event", "05 FF 01 03 41 42 43  07 FF 7F 02 00 01", {}},
        {"meta event of a two-byte length",
         "05 FF 01 81 00 "
         "41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 "
         "41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 "
         "41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 "
         "41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 41 "
         "07 FF 06 00",
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Two notes after the events: a Note On with its status, then its
        // end and a second note under running status.
        const MidiFile file =
            readMidiFile(singleTrackFile(std::string(c.events) + "  09 92 3C 40  60 3C 00  00 3E 50  30 82 3E 00"));
        std::vector<Seen> expected = c.themselves;
        // From tick 12 the deltas 09, 60, 00 and 30 in hex give 12 + 9 = 21, 21 + 96 = 117, 117
        // again and 117 + 48 = 165.
        const std::vector<Seen> notes = {
            {21, 0x92, 60, 64}, {117, 0x92, 60, 0}, {117, 0x92, 62, 80}, {165, 0x82, 62, 0}};
        expected.insert(expected.end(), notes.begin(), notes.end());
        EXPECT_EQ(seen(file.tracks[0]), expected);
        EXPECT_EQ(file.tracks[0].endTick, 165);
    }
}

// A chunk of unknown type is skipped by its length and does not count as one of the two tracks
// announced.
TEST(SmfReaderTest, FormatOneTracksUnknownChunksAndSmpteDivision) {
    const std::string bytes = headerChunk(1, 2, 0xE728) + chunk("XFIH", "anything") +
                              trackChunk("00 FF 51 03 0F 42 40") + trackChunk("0A 90 30 40 0A 80 30 40");
    const MidiFile file = readMidiFile(bytes);
    EXPECT_EQ(file.format, 1);
    // The division comes back as the unsigned 16-bit word of the file, so a caller has to tell
    // frames from ticks a quarter by the top bit.
    EXPECT_EQ(file.division, 0xE728);  // 25 frames a second, 40 ticks a frame
    ASSERT_EQ(file.tracks.size(), 2u);
    EXPECT_EQ(file.tracks[0].events.size(), 1u);
    const std::vector<Seen> expected = {{10, 0x90, 48, 64}, {20, 0x80, 48, 64}};
    // Each track counts its ticks from 0, whatever the track before it reached.
    EXPECT_EQ(seen(file.tracks[1]), expected);
}

TEST(SmfReaderTest, ATrackEndsAtItsEndEventOrWhereItsChunkEnds) {
    // Bytes after the end of track are not read; a chunk without one ends
    // on its last whole event.
    const std::string bytes = headerChunk(1, 2, 96) + chunk("MTrk", hex("00 90 3C 40 10 FF 2F 00 99 99 99")) +
                              chunk("MTrk", hex("00 90 3C 40 20 80 3C 40"));
    // The second track is found only if reading goes on at the length the first chunk claims.
    // Going on right after its end event would take the 99 bytes for a chunk type.
    const MidiFile file = readMidiFile(bytes);
    // The end event's own delta counts: the last note event is at tick 0, but the track lasts
    // until 0x10, which is 16. It is not itself listed among the events.
    EXPECT_EQ(file.tracks[0].endTick, 16);
    EXPECT_EQ(file.tracks[0].events.size(), 1u);
    EXPECT_EQ(file.tracks[1].endTick, 32);
    EXPECT_EQ(file.tracks[1].events.size(), 2u);
}

// If 0x90 were still in force after either event, "3C 00" would read as the end of the note and
// both files would pass. They must be refused because the data byte has no status to belong to.
TEST(SmfReaderTest, SystemExclusiveAndMetaEventsEndRunningStatus) {
    EXPECT_THROW(readMidiFile(singleTrackFile("00 90 3C 40  00 F0 02 7E F7  00 3C 00")), MidiReadError);
    EXPECT_THROW(readMidiFile(singleTrackFile("00 90 3C 40  00 FF 01 01 41  00 3C 00")), MidiReadError);
}

// The whole message is compared, positions included. A file header takes 14 bytes and a chunk
// header 8, so the first track chunk begins at byte 14 and its first event at byte 22, counted
// from 0.
TEST(SmfReaderTest, DamagedAndHostileFilesAreRefusedWithWhatAndWhere) {
    struct Case {
        std::string name;
        std::string bytes;
        std::string message;
    };
    // Its track holds 12 bytes, eight of notes and four of end of track. Taking six off the end
    // leaves six, while cutting to 12 bytes leaves the header itself incomplete.
    const std::string good = singleTrackFile("00 90 3C 40 60 80 3C 40");
    // Most event errors give the byte where the event's delta begins. An event that runs out of
    // bytes gives the place where they ended instead: three bytes from 22 end at 25, five at 27.
    // Lengths near the top of 32 bits check that a claimed size is compared as an unsigned number
    // with what is left before it is used. The longest event length here, 8F FF FF 7F, is
    // 33554431.
    const std::vector<Case> cases = {
        {"empty", "", "not a Standard MIDI File (it does not begin with an MThd chunk)"},
        {"another format", "RIFF" + std::string(20, '\0'),
         "not a Standard MIDI File (it does not begin with an MThd chunk)"},
        {"short header chunk", chunk("MThd", hex("00 00 00 01 00")) + std::string(8, '\0'),
         "the MThd chunk claims 5 bytes, fewer than its 6"},
        {"header chunk past the end", hex("4D 54 68 64 7F FF FF FF 00 00 00 01 00 C0"),
         "the MThd chunk claims 2147483647 bytes, but only 6 follow"},
        {"format 2", headerChunk(2, 1, 96) + trackChunk(""),
         "format 2 (independent sequences) is not read; only formats 0 and 1"},
        {"format 7", headerChunk(7, 1, 96) + trackChunk(""), "unknown format 7"},
        {"no tracks", headerChunk(1, 0, 96), "the header announces no track"},
        {"division 0", headerChunk(0, 1, 0) + trackChunk(""), "a division of 0 ticks per quarter note"},
        {"SMPTE 23 frames", headerChunk(0, 1, 0xE928) + trackChunk(""), "an SMPTE division of 23 frames a second"},
        {"SMPTE no ticks", headerChunk(0, 1, 0xE700) + trackChunk(""), "an SMPTE division of 0 ticks a frame"},
        {"track chunk too long", headerChunk(0, 1, 96) + hex("4D 54 72 6B 00 00 10 00 00 FF 2F 00"),
         "byte 14: the MTrk chunk claims 4096 bytes, but only 4 follow"},
        {"hostile chunk length", headerChunk(0, 1, 96) + hex("4D 54 72 6B FF FF FF FF 00"),
         "byte 14: the MTrk chunk claims 4294967295 bytes, but only 1 follow"},
        {"unprintable chunk type", headerChunk(0, 1, 96) + hex("01 02 03 04 00 00 01 00"),
         "byte 14: the 0x01 0x02 0x03 0x04 chunk claims 256 bytes, but only 0 follow"},
        {"fewer tracks than announced", headerChunk(1, 3, 96) + trackChunk("") + trackChunk(""),
         "the header announces 3 tracks, but the file ends after 2"},
        {"cut short in a track", good.substr(0, good.size() - 6),
         "byte 14: the MTrk chunk claims 12 bytes, but only 6 follow"},
        {"cut short in the header", good.substr(0, 12),
         "not a Standard MIDI File (it does not begin with an MThd chunk)"},
        {"variable-length number over 4 bytes", headerChunk(0, 1, 96) + chunk("MTrk", hex("81 82 83 84 05 90 3C 40")),
         "track 1, byte 22: a variable-length number longer than four bytes"},
        {"running status with no status before it", singleTrackFile("00 3C 40"),
         "track 1, byte 22: a data byte (0x3C) with no status byte before it"},
        {"data byte with its top bit set", singleTrackFile("00 90 BC 40"),
         "track 1, byte 22: data byte 0xBC has its top bit set"},
        {"event cut off by its chunk", headerChunk(0, 1, 96) + chunk("MTrk", hex("00 90 3C")),
         "track 1, byte 25: the event runs past the end of its track chunk"},
        {"meta event longer than its chunk", headerChunk(0, 1, 96) + chunk("MTrk", hex("00 FF 01 40 41 42")),
         "track 1, byte 22: an event of 64 bytes runs past the end of its track chunk"},
        {"system exclusive longer than its chunk", headerChunk(0, 1, 96) + chunk("MTrk", hex("00 F0 8F FF FF 7F 01")),
         "track 1, byte 22: an event of 33554431 bytes runs past the end of its track chunk"},
        {"variable length cut off", headerChunk(0, 1, 96) + chunk("MTrk", hex("00 90 3C 40 81")),
         "track 1, byte 27: the event runs past the end of its track chunk"},
        {"real-time status", singleTrackFile("00 F8"),
         "track 1, byte 22: status byte 0xF8 does not belong in a MIDI file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A failure recorded inside the try does not throw, so the loop goes on to the next case.
        // An exception of another type is not caught here and fails the test.
        try {
            readMidiFile(c.bytes);
            ADD_FAILURE() << "read without complaint";
        } catch (const MidiReadError& error) {
            EXPECT_EQ(std::string(error.what()), c.message);
        }
    }
}

// The limit counts events as they are read, not as they are kept: control changes give no event in
// the result, yet too many of them are refused.
TEST(SmfReaderTest, AMillionEventsAreRefused) {
    // One control change, then the same under running status: three bytes
    // an event.
    const std::string first = hex("00 B0 07 64");
    const std::string next = hex("00 07 64");
    // Makes one track of the given number of control changes, at least one, and then an end of
    // track. The size is 4 + 3 * (events - 1) + 4, which is 3 * events + 5 and so within the space
    // reserved.
    auto fileOf = [&](std::size_t events) {
        std::string data = first;
        data.reserve(3 * events + 8);
        for (std::size_t i = 1; i < events; ++i)
            data += next;
        return headerChunk(0, 1, 96) + chunk("MTrk", data + hex("00 FF 2F 00"));
    };
    try {
        readMidiFile(fileOf(1'000'000));
        ADD_FAILURE() << "a million events read";
    } catch (const MidiReadError& error) {
        // The position is that of the first event over the limit, so reading stops there and not
        // at the end of the track. The first 500000 events take 4 + 3 * 499999 bytes, which puts
        // the next at 22 + 1500001 = 1500023. The end of track counts as an event as well, hence
        // one control change fewer in the file that must read.
        EXPECT_EQ(std::string(error.what()), "track 1, byte " + std::to_string(22 + 4 + 3 * (kMaxMidiEvents - 1)) +
                                                 ": more than 500000 events; the file is refused");
    }
    // With its end of track, a file of just as many events as allowed reads.
    EXPECT_NO_THROW(readMidiFile(fileOf(kMaxMidiEvents - 1)));
}

}  // namespace
