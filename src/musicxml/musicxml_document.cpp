// SPDX-License-Identifier: GPL-3.0-or-later
#include "musicxml/musicxml_document.h"

#include <numeric>

#include "musicxml/xml_text.h"

namespace {

// The largest unit that measures every written length: the file's
// divisions are the quarter note in those units.
int commonUnit(const std::vector<Measure>& measures) {
    // Starting from the quarter keeps the result a divisor of kUnitsPerQuarter, so the divisions
    // come out whole. With 128 units to the quarter, a score of quarters and dotted eighths (96)
    // gives gcd 32: divisions 4, and the dotted eighth lasts 3.
    int unit = kUnitsPerQuarter;
    for (const Measure& measure : measures) {
        for (const WrittenNote& note : measure)
            unit = std::gcd(unit, note.length.units());
    }
    return unit;
}

// The children follow the order the MusicXML schema fixes: divisions, key, time, clef. A reader
// that validates refuses them in another order.
void appendAttributes(std::string& out, const XmlScore& score, int divisions) {
    out += "      <attributes>\n";
    out += "        <divisions>" + std::to_string(divisions) + "</divisions>\n";
    // No key given means no key element, rather than a C major that nobody entered. The time
    // signature below is treated the same way.
    if (score.layout.key) {
        out += "        <key>\n";
        out += "          <fifths>" + std::to_string(score.layout.key->fifths) + "</fifths>\n";
        out += std::string("          <mode>") + (score.layout.key->minor ? "minor" : "major") + "</mode>\n";
        out += "        </key>\n";
    }
    if (score.layout.time) {
        out += "        <time>\n";
        out += "          <beats>" + std::to_string(score.layout.time->beats) + "</beats>\n";
        out += "          <beat-type>" + std::to_string(score.layout.time->beatType) + "</beat-type>\n";
        out += "        </time>\n";
    }
    out += "        <clef>\n";
    out += std::string("          <sign>") + score.clef.sign + "</sign>\n";
    out += "          <line>" + std::to_string(score.clef.line) + "</line>\n";
    // Zero is what a missing element means, so only a transposing clef writes it.
    if (score.clef.octaveChange != 0)
        out += "          <clef-octave-change>" + std::to_string(score.clef.octaveChange) + "</clef-octave-change>\n";
    out += "        </clef>\n";
    out += "      </attributes>\n";
}

// The tempo is written twice: the metronome is the mark on the page, the sound element is what
// playback uses. Both count quarters, so the two numbers are equal without conversion.
void appendTempo(std::string& out, int tempo) {
    const std::string perMinute = std::to_string(tempo);
    out += "      <direction placement=\"above\">\n";
    out += "        <direction-type>\n";
    out += "          <metronome>\n";
    out += "            <beat-unit>quarter</beat-unit>\n";
    out += "            <per-minute>" + perMinute + "</per-minute>\n";
    out += "          </metronome>\n";
    out += "        </direction-type>\n";
    out += "        <sound tempo=\"" + perMinute + "\"/>\n";
    out += "      </direction>\n";
}

// The names are MusicXML's own beam values, so the hooks are spelled with a space.
const char* beamName(BeamKind kind) {
    switch (kind) {
        case BeamKind::Begin:
            return "begin";
        case BeamKind::Continue:
            return "continue";
        case BeamKind::End:
            return "end";
        case BeamKind::ForwardHook:
            return "forward hook";
        case BeamKind::BackwardHook:
            return "backward hook";
    }
    // Reached only by a value outside the enumerators, since each of them returns above.
    return "continue";
}

// The elements must stay in the schema's order: pitch or rest, duration, tie, voice, type, dot,
// accidental, beam, notations. The unit must be the one the divisions were computed from, or the
// durations lose their scale.
void appendNote(std::string& out, const WrittenNote& note, int unit) {
    out += "      <note>\n";
    // A placed rest borrows the pitch fields for its staff position; only the letter and octave
    // are used, and the alter is left out.
    if (note.rest && note.placed) {
        out += "        <rest>\n";
        out += std::string("          <display-step>") + note.pitch.letter + "</display-step>\n";
        out += "          <display-octave>" + std::to_string(note.pitch.octave) + "</display-octave>\n";
        out += "        </rest>\n";
    } else if (note.rest) {
        out += "        <rest/>\n";
    } else {
        out += "        <pitch>\n";
        out += std::string("          <step>") + note.pitch.letter + "</step>\n";
        // The alter is what sounds, the accidental further down is what is shown. An F sharp that
        // the key already covers has an alter of 1 and no accidental.
        if (note.pitch.alter != 0)
            out += "          <alter>" + std::to_string(note.pitch.alter) + "</alter>\n";
        out += "          <octave>" + std::to_string(note.pitch.octave) + "</octave>\n";
        out += "        </pitch>\n";
    }
    // The accidental a rest carries shows nothing; xml2ctv takes it back.
    if (note.rest && note.restAccidental != 0)
        out += "        <?cantova accidental=\"" + std::to_string(note.restAccidental) + "\"?>\n";
    // The division leaves no remainder, because the unit divides the length of each note laid out.
    out += "        <duration>" + std::to_string(note.length.units() / unit) + "</duration>\n";
    if (note.tieFromBefore)
        out += "        <tie type=\"stop\"/>\n";
    if (note.tieToNext)
        out += "        <tie type=\"start\"/>\n";
    out += "        <voice>1</voice>\n";
    // The type names the length without its dots, which follow as elements of their own.
    out += std::string("        <type>") + std::string(noteTypeName(note.length.plainUnits)) + "</type>\n";
    for (int i = 0; i < note.length.dots; ++i)
        out += "        <dot/>\n";
    if (!note.accidental.empty())
        out += "        <accidental>" + std::string(note.accidental) + "</accidental>\n";
    // MusicXML numbers beams from 1, the vector from 0: two entries give beam 1 and beam 2.
    for (std::size_t level = 0; level < note.beams.size(); ++level)
        out +=
            "        <beam number=\"" + std::to_string(level + 1) + "\">" + beamName(note.beams[level]) + "</beam>\n";
    // The tie elements above concern the sound, the tied ones here the drawn curve, so a tied note
    // needs both. A note in the middle of a chain has a stop and a start.
    if (note.tieFromBefore || note.tieToNext) {
        out += "        <notations>\n";
        if (note.tieFromBefore)
            out += "          <tied type=\"stop\"/>\n";
        if (note.tieToNext)
            out += "          <tied type=\"start\"/>\n";
        out += "        </notations>\n";
    }
    out += "      </note>\n";
}

}  // namespace

// The whole layout comes first, since the first measure states the divisions and these depend on
// the lengths in all the measures.
std::string buildMusicXml(const XmlScore& score) {
    const std::vector<Measure> measures = layoutMeasures(score.notes, score.layout);
    const int unit = commonUnit(measures);
    const std::string title = xmlText(score.title);

    std::string out;
    out += "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"no\"?>\n";
    out +=
        "<!DOCTYPE score-partwise PUBLIC \"-//Recordare//DTD MusicXML 3.1 Partwise//EN\" "
        "\"http://www.musicxml.org/dtds/partwise.dtd\">\n";
    out += "<score-partwise version=\"3.1\">\n";
    out += "  <work>\n    <work-title>" + title + "</work-title>\n  </work>\n";
    out += "  <identification>\n    <encoding>\n      <software>ctv2xml 1.0</software>\n    </encoding>\n";
    out += "  </identification>\n";
    // The ids link the parts of the document: P1 must match the part element opened below, and
    // P1-I1 joins the MIDI settings to the instrument.
    out += "  <part-list>\n";
    out += "    <score-part id=\"P1\">\n";
    out += "      <part-name>" + title + "</part-name>\n";
    // ctv2mid plays the melody with the General MIDI piano on channel 1.
    out += "      <score-instrument id=\"P1-I1\">\n        <instrument-name>Piano</instrument-name>\n";
    out += "      </score-instrument>\n";
    // MusicXML counts channels and programs from 1, so program 1 is the one a MIDI message sends
    // as 0.
    out += "      <midi-instrument id=\"P1-I1\">\n        <midi-channel>1</midi-channel>\n";
    out += "        <midi-program>1</midi-program>\n      </midi-instrument>\n";
    out += "    </score-part>\n";
    out += "  </part-list>\n";
    out += "  <part id=\"P1\">\n";
    // An upbeat is measure 0, implicit: it does not count as a bar.
    const bool pickup = score.layout.time && score.layout.pickupUnits;
    // With an upbeat the index is the number, so the first full bar (i = 1) is measure 1; without
    // one the number is i + 1.
    for (std::size_t i = 0; i < measures.size(); ++i) {
        if (pickup && i == 0)
            out += "    <measure number=\"0\" implicit=\"yes\">\n";
        else
            out += "    <measure number=\"" + std::to_string(pickup ? i : i + 1) + "\">\n";
        // Attributes hold until they are changed, so the first measure states them for the whole
        // part. They must precede its notes, whose durations mean nothing before the divisions.
        if (i == 0) {
            appendAttributes(out, score, kUnitsPerQuarter / unit);
            appendTempo(out, score.tempo);
        }
        for (const WrittenNote& note : measures[i])
            appendNote(out, note, unit);
        // A score without a time signature has no bar lines at all.
        if (!score.layout.time)
            out += "      <barline location=\"right\">\n        <bar-style>none</bar-style>\n      </barline>\n";
        out += "    </measure>\n";
    }
    out += "  </part>\n";
    out += "</score-partwise>\n";
    return out;
}
