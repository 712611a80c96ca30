// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The fixed beginning of every MIDI file the converter writes, as hex byte
// tokens with placeholders: "##" the track length, "@@" the tempo, "!3" the
// track name, "!1" the credit text; "*" ends it.

#include <array>
#include <string_view>

extern const std::array<std::string_view, 57> midiTemplate;

constexpr std::string_view creditText = "ROVAL BENTIS 1994";
