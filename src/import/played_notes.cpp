// SPDX-License-Identifier: GPL-3.0-or-later
#include "import/played_notes.h"

#include <algorithm>
#include <array>

std::vector<PlayedNote> playedNotes(const MidiTrack& track, std::optional<int> channel) {
    std::vector<PlayedNote> notes;
    // The index in notes of the note sounding on each channel and key, -1 for none.
    std::array<std::array<int64_t, 128>, 16> sounding;
    for (auto& keys : sounding)
        keys.fill(-1);
    for (const MidiEvent& event : track.events) {
        const uint8_t kind = event.status & 0xF0;
        if (kind != 0x80 && kind != 0x90)
            continue;
        const int eventChannel = event.status & 0x0F;
        if (channel ? eventChannel != *channel : eventChannel == kPercussionChannel)
            continue;
        int64_t& open = sounding[static_cast<std::size_t>(eventChannel)][event.data1];
        const bool noteOn = kind == 0x90 && event.data2 > 0;
        // A Note Off in the same tick as its key's Note On belongs to the
        // note before, written after the new start.
        if (!noteOn && open >= 0 && notes[static_cast<std::size_t>(open)].on == event.tick)
            continue;
        if (open >= 0) {
            notes[static_cast<std::size_t>(open)].off = event.tick;
            open = -1;
        }
        if (noteOn) {
            open = static_cast<int64_t>(notes.size());
            notes.push_back(PlayedNote{event.tick, event.tick, event.data1, eventChannel});
        }
    }
    for (const auto& keys : sounding) {
        for (const int64_t open : keys) {
            if (open >= 0)
                notes[static_cast<std::size_t>(open)].off =
                    std::max(track.endTick, notes[static_cast<std::size_t>(open)].on);
        }
    }
    std::stable_sort(notes.begin(), notes.end(), [](const PlayedNote& a, const PlayedNote& b) { return a.on < b.on; });
    return notes;
}

std::vector<PlayedNote> highestLine(std::vector<PlayedNote> notes, int64_t overlap) {
    std::stable_sort(notes.begin(), notes.end(), [](const PlayedNote& a, const PlayedNote& b) {
        return a.on != b.on ? a.on < b.on : a.key > b.key;
    });
    std::vector<PlayedNote> line;
    for (const PlayedNote& note : notes) {
        if (!line.empty()) {
            PlayedNote& before = line.back();
            if (before.on == note.on)
                continue;  // a lower note of a chord
            if (before.off > note.on) {
                if (note.key < before.key && before.off - note.on >= overlap)
                    continue;  // a lower voice under a held note
                before.off = note.on;
            }
        }
        line.push_back(note);
    }
    return line;
}
