#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Holds xml2ctv's score of a MusicXML file against the file's own melody,
read here with Python's xml.etree and zipfile: the first part's first voice,
the highest note of each chord, tied notes as one, grace notes left out.

The score's notes are matched to the melody's in order by pitch (MIDI key);
a melody note left without a match must be shorter than a thirty-second (a
grace note written out, which the grid joins to its neighbour), and every
matched note must start within a sixty-fourth of the melody's time.

usage: xml2ctv_check.py MUSICXML CTV
"""
import sys
import xml.etree.ElementTree as ET
import zipfile

from score_onsets import matching, score_notes

LETTERS = {"C": 0, "D": 2, "E": 4, "F": 5, "G": 7, "A": 9, "B": 11}


def document(path):
    if zipfile.is_zipfile(path):
        with zipfile.ZipFile(path) as archive:
            container = ET.fromstring(archive.read("META-INF/container.xml"))
            root = container.find(".//rootfile").get("full-path")
            return ET.fromstring(archive.read(root))
    return ET.parse(path).getroot()


def first_part_measures(root):
    if root.tag == "score-timewise":
        first = root.find("measure/part").get("id")
        return [m.find(f"part[@id='{first}']") for m in root.findall("measure")]
    return root.find("part").findall("measure")


def melody(path):
    """(onset, length, key) in quarters of the first voice's notes."""
    measures = first_part_measures(document(path))
    voice, divisions, start, notes = None, 1, 0.0, []
    for measure in measures:
        position = furthest = last = 0.0
        for item in measure:
            if item.tag == "attributes" and item.find("divisions") is not None:
                divisions = float(item.find("divisions").text)
            elif item.tag == "backup":
                position -= float(item.find("duration").text) / divisions
            elif item.tag == "forward":
                position += float(item.find("duration").text) / divisions
            elif item.tag == "note" and item.find("grace") is None and item.find("cue") is None:
                length = float(item.find("duration").text) / divisions
                chord = item.find("chord") is not None
                onset = last if chord else position
                if not chord:
                    last, position = position, position + length
                this_voice = item.findtext("voice", "1")
                voice = voice or this_voice
                pitch = item.find("pitch")
                if this_voice == voice and pitch is not None:
                    key = 12 * (int(pitch.findtext("octave")) + 1) + LETTERS[pitch.findtext("step")] + \
                        round(float(pitch.findtext("alter", "0")))
                    ties = {tie.get("type") for tie in item.findall("tie")}
                    if chord and notes and notes[-1][0] == start + onset:
                        if key > notes[-1][2]:
                            notes[-1] = [start + onset, length, key, "start" in ties]
                    elif "stop" in ties and notes and notes[-1][2] == key and notes[-1][3]:
                        notes[-1][1] += length
                        notes[-1][3] = "start" in ties
                    else:
                        notes.append([start + onset, length, key, "start" in ties])
            furthest = max(furthest, position)
        start += furthest
    return sorted(notes)


def main():
    want, got = melody(sys.argv[1]), score_notes(sys.argv[2])
    rows, cols = len(want), len(got)
    pairs = matching(want, got)
    matched = {i for i, _ in pairs}
    problems = [f"melody note {n} (onset, length, key) missing" for k, n in enumerate(want)
                if k not in matched and n[1] >= 0.125]
    if len(pairs) != cols:
        problems.append(f"{cols - len(pairs)} notes of the score are not in the melody")
    far = [(want[i][0], got[j][0]) for i, j in pairs if abs(want[i][0] - got[j][0]) > 1 / 16 + 1e-9]
    if far:
        problems.append(f"onsets further than a sixty-fourth (melody, score): {far[:5]}")
    print(f"{sys.argv[1]}: {rows} melody notes, {len(pairs)} in the score, {len(far)} off their time")
    if problems:
        sys.exit("\n".join(problems))


main()
