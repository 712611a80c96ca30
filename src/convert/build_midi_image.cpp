#include "convert/build_midi_image.h"

#include "convert/encode_note.h"
#include "convert/encode_var_len.h"
#include "convert/midi_template.h"

std::array<uint8_t, 3> tempoBytes(int16_t tempo) {
    const long microsecondsPerQuarter = 60'000'000L / tempo;
    return {static_cast<uint8_t>((microsecondsPerQuarter >> 16) & 0xFF),
            static_cast<uint8_t>((microsecondsPerQuarter >> 8) & 0xFF),
            static_cast<uint8_t>(microsecondsPerQuarter & 0xFF)};
}

std::string buildMidiImage(const std::string& name, int16_t tempo, std::span<const Note> notes) {
    std::string image;
    std::size_t trackLengthAt = 0;  // 1-based, 0 while not seen
    std::size_t tempoAt = 0;
    for (std::string_view token : midiTemplate) {
        if (token == "*")
            break;
        if (token == "##") {
            if (trackLengthAt == 0)
                trackLengthAt = image.size() + 1;
            image += '\0';
        } else if (token == "@@") {
            if (tempoAt == 0)
                tempoAt = image.size() + 1;
            image += '\0';
        } else if (token == "!3") {
            image += static_cast<char>(name.size());
            image += name;
        } else if (token == "!1") {
            image += static_cast<char>(creditText.size());
            image += creditText;
        } else {
            image += static_cast<char>(std::stoi(std::string(token), nullptr, 16));
        }
    }

    const auto tempoField = tempoBytes(tempo);
    for (std::size_t i = 0; i < tempoField.size(); ++i)
        image[tempoAt - 1 + i] = static_cast<char>(tempoField[i]);

    // Room for every note's two events with three-byte deltas; longer ones
    // only make the string grow.
    image.reserve(image.size() + notes.size() * 12 + 8);
    double pendingDelta = 0;
    for (const Note& note : notes)
        appendNoteEvents(image, note, tempo, pendingDelta);
    appendVarLen(image, pendingDelta);
    image += "\xFF\x2F";
    image += '\0';

    // All four bytes of the length, so a track beyond 65,535 bytes is still right.
    const std::size_t count = image.size() - (trackLengthAt + 3);
    for (int i = 0; i < 4; ++i)
        image[trackLengthAt - 1 + static_cast<std::size_t>(i)] = static_cast<char>((count >> (8 * (3 - i))) & 0xFF);
    return image;
}
