#!/usr/bin/python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Turns a partwise MusicXML score into the same score timewise: each
measure holds every part's music for it, as MusicXML's score-timewise
documents do.

usage: make_timewise.py PARTWISE.musicxml TIMEWISE.musicxml
"""
import sys
import xml.etree.ElementTree as ET

partwise = ET.parse(sys.argv[1]).getroot()
timewise = ET.Element("score-timewise", partwise.attrib)
parts = partwise.findall("part")
for child in partwise:
    if child.tag != "part":
        timewise.append(child)
for index, first in enumerate(parts[0].findall("measure")):
    measure = ET.SubElement(timewise, "measure", first.attrib)
    for part in parts:
        music = part.findall("measure")[index]
        piece = ET.SubElement(measure, "part", {"id": part.get("id")})
        piece.extend(list(music))
ET.ElementTree(timewise).write(sys.argv[2], encoding="UTF-8", xml_declaration=True)
