#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Checks a MusicXML file against the score it was made from, reading both
independently: the score's records with struct, the MusicXML with
xml.etree.

usage: musicxml_check.py SCORE.CTV MUSICXML [--ours] [--bars]
The clef must be the score's, and the notes and rests the score's in order:
pitch (step, alter, octave), type and dots. With --bars the MusicXML has bar
lines, so notes tied across them are joined and compared by length, and
neighbouring rests likewise. --ours also checks what ctv2xml itself writes:
the tempo mark and, without --bars, each accidental as entered.
"""
import struct
import sys
import xml.etree.ElementTree as ElementTree
from fractions import Fraction

LETTERS = "CDEFGAB"
ALTERS = {1: 1, 3: -1, 4: -2}
SHOWN = {1: "sharp", 2: "natural", 3: "flat", 4: "flat-flat"}
TYPES = ["breve", "whole", "half", "quarter", "eighth", "16th", "32nd", "64th", "128th"]
TYPE_QUARTERS = {name: Fraction(8, 2 ** i) for i, name in enumerate(TYPES + ["256th", "512th"])}
# The clef menu, item by item: the menu's text, the staff line (from the
# bottom) that the clef names, and the pitch on that line.
CLEF_MENU = [("Sol - Violino", 2, "SOL4"), ("Sol - Tenore", 2, "SOL3"), ("Fa - Basso", 4, "FA3"),
             ("Fa - Baritono", 3, "FA3"), ("Do - Tenore", 4, "DO4"), ("Do - Contralto", 3, "DO4"),
             ("Do - Mezzo Soprano", 2, "DO4"), ("Do - Soprano", 1, "DO4")]
# A MusicXML clef is a sign on a line, the sign standing for one pitch; any
# other octave of that pitch is an octave change.
SIGN_PITCHES = {"SOL": ("G", 4), "FA": ("F", 3), "DO": ("C", 4)}


def musicxml_clef(line, pitch):
    sign, octave = SIGN_PITCHES[pitch[:-1]]
    return sign, line, int(pitch[-1]) - octave


CLEFS = {item: musicxml_clef(line, pitch) for item, (_, line, pitch) in enumerate(CLEF_MENU, start=1)}


def fail(message):
    sys.exit(f"{sys.argv[2]}: {message}")


def read_score(path):
    data = open(path, "rb").read()
    records = [struct.unpack_from("<6h", data, at) for at in range(0, len(data) - 31, 32)]
    tempo, clef = records[0][1], records[0][5]
    notes = []
    for step, value, dots, accidental, rest, _ in records[1:]:
        if not 1 <= value <= 9:
            continue
        dots = dots if dots in (1, 2) else 0
        length = Fraction(8, 2 ** (value - 1)) * (1 + Fraction(1, 2) * (dots >= 1) + Fraction(1, 4) * (dots >= 2))
        if rest:
            notes.append({"rest": True, "type": TYPES[value - 1], "dots": dots, "length": length})
        else:
            notes.append({"rest": False, "pitch": (LETTERS[(step - 1) % 7], ALTERS.get(accidental, 0),
                                                   (step - 1) // 7 + 2),
                          "type": TYPES[value - 1], "dots": dots, "length": length,
                          "shown": SHOWN.get(accidental)})
    return tempo, clef, notes


def read_musicxml(path):
    root = ElementTree.parse(path).getroot()
    if root.tag != "score-partwise":
        fail(f"root element {root.tag}")
    parts = root.findall("part")
    if len(parts) != 1:
        fail(f"{len(parts)} parts")
    clefs = parts[0].findall("measure/attributes/clef")
    if not clefs:
        fail("no clef")
    clef = clefs[0]
    sign = (clef.findtext("sign"), int(clef.findtext("line")), int(clef.findtext("clef-octave-change") or 0))
    divisions = None
    notes = []
    for measure in parts[0].findall("measure"):
        for element in measure:
            if element.tag == "attributes" and element.find("divisions") is not None:
                divisions = int(element.findtext("divisions"))
            if element.tag != "note":
                continue
            if element.find("chord") is not None or element.find("grace") is not None:
                fail("a chord or grace note in a one-voice melody")
            voice = element.findtext("voice")
            if voice not in (None, "1"):
                fail(f"voice {voice}")
            note = {"rest": element.find("rest") is not None, "type": element.findtext("type"),
                    "dots": len(element.findall("dot")), "shown": element.findtext("accidental"),
                    "length": Fraction(int(element.findtext("duration")), divisions),
                    "tie_start": element.find("tie[@type='start']") is not None,
                    "tie_stop": element.find("tie[@type='stop']") is not None}
            if not note["rest"]:
                pitch = element.find("pitch")
                note["pitch"] = (pitch.findtext("step"), int(float(pitch.findtext("alter") or 0)),
                                 int(pitch.findtext("octave")))
            notes.append(note)
    tempos = [int(float(sound.get("tempo"))) for sound in root.iter("sound") if sound.get("tempo")]
    marks = [int(m.findtext("per-minute")) for m in root.iter("metronome")]
    return sign, notes, tempos, marks


def joined(notes):
    """Tied notes as one note, neighbouring rests as one rest, by length."""
    result = []
    for note in notes:
        last = result[-1] if result else None
        if last and ((note["rest"] and last["rest"]) or (not note["rest"] and note.get("tie_stop"))):
            if not note["rest"] and last.get("pitch") != note["pitch"]:
                fail(f"a tie joins {last.get('pitch')} to {note['pitch']}")
            last["length"] += note["length"]
        else:
            result.append({"rest": note["rest"], "pitch": note.get("pitch"), "length": note["length"]})
    return result


def describe(note):
    return "rest" if note["rest"] else f"{note['pitch']}"


def main():
    args = sys.argv[1:]
    score_path, xml_path = args[0], args[1]
    bars = "--bars" in args
    ours = "--ours" in args
    tempo, clef, expected = read_score(score_path)
    sign, notes, tempos, marks = read_musicxml(xml_path)

    if sign != CLEFS[clef]:
        fail(f"clef {sign}, the score's clef {clef} is {CLEFS[clef]}")
    if tempo not in tempos:
        fail(f"no sound tempo {tempo} (found {tempos})")
    if ours and marks != [tempo]:
        fail(f"metronome marks {marks}, expected [{tempo}]")
    for note in notes:
        if note["type"] is None:
            if not (note["rest"] and bars):
                fail("a note without a type")
        elif TYPE_QUARTERS[note["type"]] * (1 + Fraction(1, 2) * (note["dots"] >= 1) +
                                            Fraction(1, 4) * (note["dots"] >= 2)) != note["length"]:
            fail(f"{describe(note)}: type {note['type']} with {note['dots']} dots lasts not {note['length']}")

    if bars:
        got, want = joined(notes), joined(expected)
        if len(got) != len(want):
            fail(f"{len(got)} notes and rests after joining ties, the score has {len(want)}")
        for i, (g, w) in enumerate(zip(got, want)):
            if g != w:
                fail(f"element {i + 1}: {g}, the score has {w}")
    else:
        if len(notes) != len(expected):
            fail(f"{len(notes)} notes and rests, the score has {len(expected)}")
        for i, (g, w) in enumerate(zip(notes, expected)):
            for field in ("rest", "pitch", "type", "dots"):
                if g.get(field) != w.get(field):
                    fail(f"element {i + 1}: {field} {g.get(field)}, the score has {w.get(field)}")
            if ours and g["shown"] != w.get("shown"):
                fail(f"element {i + 1}: accidental {g['shown']} shown, the score shows {w.get('shown')}")
    print(f"{xml_path}: clef {clef}, {len(expected)} notes and rests as the score has them")


main()
