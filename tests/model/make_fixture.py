#!/usr/bin/env python3
"""Writes a small data folder with Python's plistlib, an independent plist writer.

Usage: make_fixture.py FOLDER
"""
import os
import plistlib
import sys


def write(folder, name, entries):
    with open(os.path.join(folder, name), "wb") as f:
        plistlib.dump({"ROOT": entries}, f, fmt=plistlib.FMT_XML)


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    write(folder, "QXModelGeneralSettings.0.attributes.xml", [{
        "className": "QXModelGeneralSettings",
        "id": "1",
        "lastIdNumber": "20",
        "_ewVersion": "1.4.2",
        "orientation": "QXPScreenOrientationLandscape",
        "screenAdjustment": "1",
        "Application Name": {"value": "Fixture \u00e9 & <Game>"},
        "Gravity": {"value": "{0.000,-30.500}"},
        "Fixed Rotation": {"value": "1"},
        "Jump Key": {"value": "75"},
        "platformSpecificValues": {"ios": {"adUnit": "x"}},
        # plistlib writes these as <integer> and <true/>: the reader takes them as text.
        "objectFrameEdgeState_1": 3,
        "Forced Movement": {"value": False},
    }])
    write(folder, "QXTestModel.0.attributes.xml", [
        {"className": "QXTestModel", "id": "5", "Name": {"value": "first"},
         "Speed": {"value": "7.250000", "animations": [
             {"state": "1", "animation": {"points": ["{0.000,0.000}", "{0.000,0.000}",
                                                     "{1.000,10.000}", "{10.000,10.000}"],
                                          "preset": "4"}}]}},
        {"className": "QXTestModel", "id": "5", "Name": {"value": "duplicate"}},
        {"className": "QXNoSuchClass", "id": "6"},
        {"id": "7"},
        {"className": "QXTestComponent", "id": "8", "Name": {"value": "part"}},
    ])
    # Index 1 only under the short name, which serves both passes.
    write(folder, "QXTestModel.1.xml", [
        {"className": "QXTestModel", "id": "9", "Name": {"value": "short"}, "components": ["8"]},
    ])
    write(folder, "QXTestModel.0.connections.xml", [
        {"id": "5", "components": ["8", "404"]},
        {"id": "404"},
    ])
    # A stale file past a gap is never read.
    write(folder, "QXTestModel.3.attributes.xml", [
        {"className": "QXTestModel", "id": "11", "Name": {"value": "stale"}},
    ])


if __name__ == "__main__":
    main()
