// SPDX-License-Identifier: GPL-3.0-or-later
// MusicXML (or .mxl) bytes through xml2ctv's reader and score making. A
// file is either refused with a message or gives a score the editor could
// have made; ctv2xml's MusicXML of that score reads back to the same score.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_scratch.h"
#include "musicxml/musicxml_reader.h"
#include "musicxml/mxl_archive.h"
#include "musicxml/score_to_xml.h"
#include "musicxml/xml_to_score.h"

namespace {

void checkScore(const std::vector<Note>& elements) {
    fuzzCheck(!elements.empty() && elements.size() <= 4001, "a score without a header or too long");
    const Note& header = elements[0];
    fuzzCheck(header.step == 0 && header.dots == 0 && header.accidental == 0 && header.rest == 0 &&
                  header.reserved >= 1 && header.reserved <= 8,
              "a header the editor does not write");
    fuzzCheck(header.value >= 30 && header.value <= 250, "a tempo outside 30..250");
    for (std::size_t i = 1; i < elements.size(); ++i) {
        const Note& note = elements[i];
        fuzzCheck(note.step >= 1 && note.step <= 36, "a step outside DO2..DO7");
        fuzzCheck(note.value >= 1 && note.value <= 8, "a value outside breve..sixty-fourth");
        fuzzCheck(note.dots >= 0 && note.dots <= 2, "more than two dots");
        fuzzCheck(note.accidental >= 0 && note.accidental <= 4, "an accidental the editor does not know");
        fuzzCheck(note.rest == 0 || note.rest == -1, "a rest flag the editor does not write");
        fuzzCheck(note.reserved == 0, "a reserved field set");
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    MelodyChoice choice;
    if (size > 0 && (data[size - 1] & 1) != 0)
        choice.voice = "2";
    XmlImport score;
    try {
        const std::string document = looksLikeZip(bytes) ? musicXmlFromArchive(bytes) : std::string(bytes);
        const XmlMelody melody = readMusicXmlMelody(document, choice);
        if (melody.events.empty())
            return 0;
        score = scoreFromMelody(melody);
        // Nothing left once the grid has its way: xml2ctv refuses it.
        if (score.elements.size() < 2)
            return 0;
    } catch (const MusicXmlRefused& refused) {
        fuzzCheck(refused.what()[0] != '\0', "a refusal without a message");
        return 0;
    }
    checkScore(score.elements);
    const XmlConversion xml = scoreToXml(score.elements, static_cast<long long>(score.elements.size()) - 1, "FUZZ", {});
    const std::vector<Note> again = scoreFromMelody(readMusicXmlMelody(xml.document, {})).elements;
    fuzzCheck(again == score.elements, "ctv2xml's MusicXML of an imported score does not come back alike");
    return 0;
}
