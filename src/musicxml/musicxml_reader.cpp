// SPDX-License-Identifier: GPL-3.0-or-later
#include "musicxml/musicxml_reader.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <memory>

#include "musicxml/mxl_archive.h"

namespace {

using Doc = std::unique_ptr<xmlDoc, void (*)(xmlDoc*)>;

// Accepts null, so a lookup's result can be passed straight in. The type is tested first because
// text, comments and processing instructions are siblings of the elements.
bool named(const xmlNode* node, std::string_view name) {
    return node != nullptr && node->type == XML_ELEMENT_NODE &&
           std::string_view(reinterpret_cast<const char*>(node->name)) == name;
}

// Looks at direct children only and gives the first match. Null in gives null out, so lookups can
// be chained without a test at each step.
const xmlNode* child(const xmlNode* node, std::string_view name) {
    for (const xmlNode* c = node ? node->children : nullptr; c != nullptr; c = c->next) {
        if (named(c, name))
            return c;
    }
    return nullptr;
}

// A missing element and a blank one both give an empty string; callers that must tell them apart
// have to use child().
std::string text(const xmlNode* node) {
    if (node == nullptr)
        return {};
    // libxml2 hands over an allocated copy, which must be released with xmlFree once the string
    // has its own.
    xmlChar* content = xmlNodeGetContent(node);
    std::string value = content ? reinterpret_cast<const char*>(content) : "";
    xmlFree(content);
    const auto first = value.find_first_not_of(" \t\r\n");
    if (first == std::string::npos)
        return {};
    return value.substr(first, value.find_last_not_of(" \t\r\n") - first + 1);
}

// Unlike text(), this does not trim. A missing attribute reads the same as an empty one.
std::string attribute(const xmlNode* node, const char* name) {
    xmlChar* value = xmlGetProp(node, reinterpret_cast<const xmlChar*>(name));
    std::string result = value ? reinterpret_cast<const char*>(value) : "";
    xmlFree(value);
    return result;
}

// The whole string must be a finite number: "4x" stops strtod before the end and gives nothing,
// and so do "inf" and "nan".
std::optional<double> number(const std::string& value) {
    if (value.empty())
        return std::nullopt;
    char* end = nullptr;
    const double parsed = std::strtod(value.c_str(), &end);
    if (end != value.c_str() + value.size() || !std::isfinite(parsed))
        return std::nullopt;
    return parsed;
}

// A null node, a missing child, a blank one and one that is no number all give nullopt, so the
// caller picks the default or the refusal.
std::optional<double> childNumber(const xmlNode* node, std::string_view name) {
    return number(text(child(node, name)));
}

// Where a measure's music is read: partwise <part><measure>, timewise
// <measure><part>.
struct PartMusic {
    std::string id;
    std::string name;
    // Pointers into the parsed tree, which must outlive them. For a timewise score these are the
    // part elements inside the measures, so either way their children are the notes.
    std::vector<const xmlNode*> measures;
};

// The part-list is read first, so parts are numbered in its order; a part it does not mention is
// added after those, when its music is met.
std::vector<PartMusic> partsOf(const xmlNode* root, bool timewise) {
    std::vector<PartMusic> parts;
    // Finds the part or adds it. The reference points into the vector and is good only until the
    // next call, which may add a part and move them all.
    auto partNamed = [&](const std::string& id) -> PartMusic& {
        for (PartMusic& part : parts) {
            if (part.id == id)
                return part;
        }
        parts.push_back(PartMusic{id, {}, {}});
        return parts.back();
    };
    if (const xmlNode* list = child(root, "part-list")) {
        for (const xmlNode* c = list->children; c != nullptr; c = c->next) {
            if (named(c, "score-part"))
                partNamed(attribute(c, "id")).name = text(child(c, "part-name"));
        }
    }
    for (const xmlNode* c = root->children; c != nullptr; c = c->next) {
        // Here each measure holds a piece of each part, so a part's measures are gathered across
        // the whole score, in score order.
        if (timewise && named(c, "measure")) {
            for (const xmlNode* p = c->children; p != nullptr; p = p->next) {
                if (named(p, "part"))
                    partNamed(attribute(p, "id")).measures.push_back(p);
            }
        } else if (!timewise && named(c, "part")) {
            PartMusic& part = partNamed(attribute(c, "id"));
            for (const xmlNode* m = c->children; m != nullptr; m = m->next) {
                if (named(m, "measure"))
                    part.measures.push_back(m);
            }
        }
    }
    // Parts listed without music go before the choice is made, so the numbers a user gives count
    // only parts with measures.
    std::erase_if(parts, [](const PartMusic& part) { return part.measures.empty(); });
    return parts;
}

std::string partLabel(const PartMusic& part) {
    return part.name.empty() ? part.id : part.id + " (" + part.name + ")";
}

// The result refers into the vector passed in. The request is tried as a number first and as an id
// second: "2" means the second part, and reaches a part with the id "2" only when there are fewer
// than two parts.
const PartMusic& choosePart(const std::vector<PartMusic>& parts, const MelodyChoice& choice) {
    if (parts.empty())
        throw MusicXmlRefused("the score has no part with measures");
    if (!choice.part)
        return parts.front();
    int index = 0;
    const std::string& asked = *choice.part;
    // The number must use up the whole text. "1a", or a number too large for an int, falls through
    // to the search by id.
    const auto [end, error] = std::from_chars(asked.data(), asked.data() + asked.size(), index);
    if (error == std::errc() && end == asked.data() + asked.size() && index >= 1 &&
        index <= static_cast<int>(parts.size()))
        return parts[static_cast<std::size_t>(index - 1)];
    for (const PartMusic& part : parts) {
        if (part.id == asked)
            return part;
    }
    // The refusal lists each part with the number and id that would have been accepted.
    std::string have;
    for (std::size_t i = 0; i < parts.size(); ++i)
        have += (i == 0 ? "" : ", ") + std::to_string(i + 1) + " " + partLabel(parts[i]);
    throw MusicXmlRefused("there is no part " + asked + "; the score has " + have);
}

// Serves to compare heights within a chord, so only differences matter. C flat 4 gives 48 + 0 - 1
// = 47, the same as B3 with 36 + 11. The letter must be A to G, as it indexes the table.
int semitone(const XmlPitch& pitch) {
    constexpr int kLetterSemitones[7] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    return 12 * pitch.octave + kLetterSemitones[pitch.letter - 'A'] + pitch.alter;
}

// A note without a voice element belongs to voice "1", so scores that leave voices out can still
// be read and asked for.
std::string voiceOf(const xmlNode* note) {
    const std::string voice = text(child(note, "voice"));
    return voice.empty() ? "1" : voice;
}

// The accidental ctv2xml keeps for a rest: <?cantova accidental="N"?>.
int restAccidentalOf(const xmlNode* note) {
    // libxml2 keeps a processing instruction's content as plain text, not as attributes, so the
    // value is found by hand. from_chars stops at the closing quote; text that is no number leaves
    // 0, which also stands for no accidental.
    for (const xmlNode* c = note->children; c != nullptr; c = c->next) {
        if (c->type != XML_PI_NODE || std::string_view(reinterpret_cast<const char*>(c->name)) != "cantova")
            continue;
        const std::string content = c->content ? reinterpret_cast<const char*>(c->content) : "";
        const std::string key = "accidental=\"";
        const auto at = content.find(key);
        if (at == std::string::npos)
            continue;
        int value = 0;
        const char* first = content.data() + at + key.size();
        std::from_chars(first, content.data() + content.size(), value);
        return value;
    }
    return 0;
}

// Reads one part in one pass. The divisions and the melody build up as the measures go by, so an
// object is good for a single read(); a second would add its events to the first's.
class MelodyReader {
public:
    MelodyReader(const PartMusic& part, const MelodyChoice& choice) : part_(part), choice_(choice) {}

    XmlMelody read(const xmlNode* root) {
        melody_.part = partLabel(part_);
        // The voice must be settled before the loop, which keeps only the notes that match it.
        findVoice();
        // Done ahead of the measures so that a sound tempo, even late in the score, wins over a
        // metronome mark; tempoFrom() does nothing once a tempo is set.
        tempoOf(root);
        double measureStart = 0;
        for (const xmlNode* measure : part_.measures) {
            double position = 0;
            // A measure lasts as far as its cursor ever got, not to where it ends up. If voice 1
            // fills 4 quarters, a backup of 4 follows and voice 2 has only 2, the position ends at
            // 2 but the next measure starts 4 later.
            double furthest = 0;
            double lastOnset = 0;
            for (const xmlNode* c = measure->children; c != nullptr; c = c->next) {
                if (named(c, "attributes")) {
                    attributes(c);
                } else if (named(c, "direction") || named(c, "sound")) {
                    tempoFrom(c);
                } else if (named(c, "backup")) {
                    position -= duration(c);
                } else if (named(c, "forward")) {
                    position += duration(c);
                } else if (named(c, "note")) {
                    // Grace and cue notes are skipped before they can touch the cursor or the
                    // onset that a following chord note relies on.
                    if (child(c, "grace") != nullptr || child(c, "cue") != nullptr)
                        continue;
                    const bool chord = child(c, "chord") != nullptr;
                    const double length = duration(c);
                    // A chord note starts with the note before it and does not advance the cursor.
                    const double onset = chord ? lastOnset : position;
                    if (!chord) {
                        lastOnset = position;
                        position += length;
                    }
                    // The filter comes after the cursor has moved, because notes of other voices
                    // take up time too.
                    if (voiceOf(c) == melody_.voice && length > 0)
                        note(c, measureStart + onset, length, chord);
                }
                furthest = std::max(furthest, position);
            }
            measureStart += furthest;
        }
        // A backup can bring earlier onsets later in the document. The stable sort keeps document
        // order among events that start together.
        std::stable_sort(melody_.events.begin(), melody_.events.end(),
                         [](const XmlEvent& a, const XmlEvent& b) { return a.onset < b.onset; });
        return melody_;
    }

private:
    // Collects the voices in order of first appearance, rests included. A voice made up of grace
    // or cue notes alone is not offered, since it would yield no events.
    void findVoice() {
        std::vector<std::string> voices;
        for (const xmlNode* measure : part_.measures) {
            for (const xmlNode* c = measure->children; c != nullptr; c = c->next) {
                if (named(c, "note") && child(c, "grace") == nullptr && child(c, "cue") == nullptr &&
                    std::find(voices.begin(), voices.end(), voiceOf(c)) == voices.end())
                    voices.push_back(voiceOf(c));
            }
        }
        if (voices.empty())
            throw MusicXmlRefused("part " + partLabel(part_) + " has no notes");
        if (!choice_.voice) {
            melody_.voice = voices.front();
            return;
        }
        if (std::find(voices.begin(), voices.end(), *choice_.voice) == voices.end()) {
            std::string have;
            // Joins the names as a sentence does: "1, 2 and 3".
            for (std::size_t i = 0; i < voices.size(); ++i)
                have += (i == 0 ? "" : i + 1 == voices.size() ? " and " : ", ") + voices[i];
            throw MusicXmlRefused("part " + partLabel(part_) + " has no voice " + *choice_.voice + "; its " +
                                  (voices.size() == 1 ? "voice is " : "voices are ") + have);
        }
        melody_.voice = *choice_.voice;
    }

    // The length in quarters: a duration of 3 with divisions of 2 is 1.5. A missing, unreadable or
    // non-positive duration counts as 0, which moves no cursor and drops the note in read().
    double duration(const xmlNode* node) const {
        const std::optional<double> value = childNumber(node, "duration");
        if (!value || *value <= 0)
            return 0;
        if (!divisions_)
            throw MusicXmlRefused("part " + partLabel(part_) + ": a duration before any <divisions>");
        return *value / *divisions_;
    }

    // Divisions may change in the middle of a part, so each new value replaces the last for the
    // durations after it. The clef is taken only once, from the first attributes that give one.
    void attributes(const xmlNode* node) {
        if (const std::optional<double> divisions = childNumber(node, "divisions")) {
            // Zero must be refused here because duration() divides by it.
            if (!(*divisions > 0))
                throw MusicXmlRefused("part " + partLabel(part_) + ": <divisions> of " +
                                      text(child(node, "divisions")));
            divisions_ = *divisions;
        }
        if (melody_.clef)
            return;
        for (const xmlNode* c = node->children; c != nullptr; c = c->next) {
            // A clef without a number belongs to the first staff; clefs of other staves are passed
            // over.
            const std::string staff = named(c, "clef") ? attribute(c, "number") : "";
            if (named(c, "clef") && (staff.empty() || staff == "1")) {
                XmlClef clef;
                clef.sign = text(child(c, "sign"));
                clef.line = static_cast<int>(childNumber(c, "line").value_or(0));
                clef.octaveChange = static_cast<int>(childNumber(c, "clef-octave-change").value_or(0));
                melody_.clef = clef;
                return;
            }
        }
    }

    // The score's first tempo: a <sound tempo> anywhere in the score, else
    // the first metronome mark of the part.
    void tempoOf(const xmlNode* root) {
        // Walks the whole score in document order. A sound element without a numeric tempo leaves
        // the value empty, so the search goes on.
        for (const xmlNode* node = root; node != nullptr && !melody_.tempo; node = next(node, root)) {
            if (named(node, "sound"))
                melody_.tempo = number(attribute(node, "tempo"));
        }
    }

    // The step of a depth-first walk without recursion: the first child, else the next sibling,
    // else the sibling of the nearest ancestor that has one. Climbing stops at the root, so the
    // walk ends there.
    static const xmlNode* next(const xmlNode* node, const xmlNode* root) {
        if (node->children != nullptr)
            return node->children;
        while (node != nullptr && node != root) {
            if (node->next != nullptr)
                return node->next;
            node = node->parent;
        }
        return nullptr;
    }

    // read() passes sound elements here too, but tempoOf() has dealt with them, so only directions
    // count.
    void tempoFrom(const xmlNode* direction) {
        if (melody_.tempo || !named(direction, "direction"))
            return;
        for (const xmlNode* type = direction->children; type != nullptr; type = type->next) {
            const xmlNode* metronome = named(type, "direction-type") ? child(type, "metronome") : nullptr;
            const std::optional<double> perMinute = childNumber(metronome, "per-minute");
            if (!metronome || !perMinute)
                continue;
            const std::string unit = text(child(metronome, "beat-unit"));
            // The mark is turned into quarters a minute: half = 60 becomes 120, and a dotted
            // quarter = 80 also becomes 120. A unit not listed here counts as a quarter.
            double quarters = unit == "whole"    ? 4
                              : unit == "half"   ? 2
                              : unit == "eighth" ? 0.5
                              : unit == "16th"   ? 0.25
                                                 : 1;
            if (child(metronome, "beat-unit-dot") != nullptr)
                quarters *= 1.5;
            melody_.tempo = *perMinute * quarters;
            return;
        }
    }

    // Builds an event from the element, then either folds it into an earlier one, as a chord or a
    // tie, or appends it.
    void note(const xmlNode* node, double onset, double length, bool chord) {
        XmlEvent event;
        event.onset = onset;
        event.duration = length;
        if (const xmlNode* rest = child(node, "rest")) {
            event.rest = true;
            const std::string step = text(child(rest, "display-step"));
            const std::optional<double> octave = childNumber(rest, "display-octave");
            // The place needs both a step and an octave; with only one of them the rest is kept
            // but unplaced.
            if (step.size() == 1 && step[0] >= 'A' && step[0] <= 'G' && octave) {
                event.placed = true;
                event.pitch = XmlPitch{step[0], 0, static_cast<int>(*octave)};
            }
            event.restAccidental = restAccidentalOf(node);
        } else if (const xmlNode* pitch = child(node, "pitch")) {
            const std::string step = text(child(pitch, "step"));
            const std::optional<double> octave = childNumber(pitch, "octave");
            if (step.size() != 1 || step[0] < 'A' || step[0] > 'G' || !octave || *octave < 0 || *octave > 9)
                throw MusicXmlRefused("part " + partLabel(part_) + ": a pitch without a step A..G and an octave 0..9");
            // Quarter tones round away from zero, so 0.5 becomes 1 and -0.5 becomes -1. The clamp
            // that follows limits the result to a double flat or double sharp.
            event.pitch = XmlPitch{step[0], static_cast<int>(std::lround(childNumber(pitch, "alter").value_or(0))),
                                   static_cast<int>(*octave)};
            event.pitch.alter = std::clamp(event.pitch.alter, -2, 2);
            event.naturalSign = text(child(node, "accidental")) == "natural";
        } else {
            return;  // an unpitched note: no melody
        }
        for (const xmlNode* c = node->children; c != nullptr; c = c->next) {
            if (named(c, "tie") && attribute(c, "type") == "start")
                event.tieToNext = true;
        }
        bool tieFromBefore = false;
        for (const xmlNode* c = node->children; c != nullptr; c = c->next) {
            if (named(c, "tie") && attribute(c, "type") == "stop")
                tieFromBefore = true;
        }
        std::vector<XmlEvent>& events = melody_.events;
        // The last event is the chord so far, since other voices never reach this method. C4, E4,
        // G4 compare as 48, 52, 55, so each replaces the one before and G4 remains; a lower or
        // equal note is dropped.
        if (chord && !events.empty() && !events.back().rest && !event.rest) {
            // Of a chord the highest note.
            if (semitone(event.pitch) > semitone(events.back().pitch)) {
                event.onset = events.back().onset;
                events.back() = event;
            }
            return;
        }
        // The search runs backwards for a note of the same spelling whose tie is open and which
        // ends where this one starts. Without such a partner the note stands as an event of its
        // own.
        if (tieFromBefore && !event.rest) {
            for (auto before = events.rbegin(); before != events.rend(); ++before) {
                // Onsets are sums of quotients such as 1/3, so the end and the start are compared
                // with a small tolerance rather than for equality.
                if (!before->rest && before->tieToNext && before->pitch == event.pitch &&
                    std::abs(before->onset + before->duration - onset) < 1e-9) {
                    before->duration += length;
                    // Passing the tie on keeps a chain open: of three tied quarters the first
                    // grows to 2, then to 3, and closes with the last.
                    before->tieToNext = event.tieToNext;
                    return;
                }
            }
        }
        events.push_back(event);
    }

    // References, not copies: the part and the choice must outlive the reader.
    const PartMusic& part_;
    const MelodyChoice& choice_;
    XmlMelody melody_;
    // Empty until the first divisions element, so duration() can refuse a length that has no scale
    // yet.
    std::optional<double> divisions_;
};

// Must run before another libxml2 call replaces the last error. The library ends its messages with
// a newline, which is trimmed to fit the text inside the brackets.
std::string parseError() {
    const xmlError* error = xmlGetLastError();
    if (error == nullptr || error->message == nullptr)
        return "not well-formed XML";
    std::string message = error->message;
    while (!message.empty() && (message.back() == '\n' || message.back() == ' '))
        message.pop_back();
    return "not well-formed XML (line " + std::to_string(error->line) + ": " + message + ")";
}

}  // namespace

XmlMelody readMusicXmlMelody(std::string_view document, const MelodyChoice& choice) {
    // xmlReadMemory takes its size as an int, so the limit has to be checked before the cast
    // below.
    if (document.size() > static_cast<std::size_t>(std::numeric_limits<int>::max()))
        throw MusicXmlRefused("too large");
    if (document.find_first_not_of(" \t\r\n") == std::string_view::npos)
        throw MusicXmlRefused("an empty file, not a MusicXML score");
    // Clears an error left by an earlier parse, which parseError() could otherwise report as this
    // document's.
    xmlResetLastError();
    // No network, no external DTD and no entities of its own expanded.
    const Doc doc(xmlReadMemory(document.data(), static_cast<int>(document.size()), "score.musicxml", nullptr,
                                XML_PARSE_NONET | XML_PARSE_NOERROR | XML_PARSE_NOWARNING),
                  xmlFreeDoc);
    if (!doc)
        throw MusicXmlRefused(parseError());
    const xmlNode* root = xmlDocGetRootElement(doc.get());
    const bool partwise = named(root, "score-partwise");
    const bool timewise = named(root, "score-timewise");
    if (!partwise && !timewise)
        throw MusicXmlRefused(std::string("not a MusicXML score: the document is <") +
                              (root ? reinterpret_cast<const char*>(root->name) : "") +
                              ">, not <score-partwise> or <score-timewise>");
    // The parts hold pointers into the tree and the reader a reference to a part, so the document
    // and the list stay alive until read() returns. The melody owns its strings and outlives both.
    const std::vector<PartMusic> parts = partsOf(root, timewise);
    const PartMusic& part = choosePart(parts, choice);
    return MelodyReader(part, choice).read(root);
}
