#!/usr/bin/env python3
"""Writes a small data folder with Python's plistlib, an independent plist writer.

Usage: make_fixture.py FOLDER
       make_fixture.py --buttons COUNT FILE   (one file of COUNT button models, for the loader benchmark)
"""
import os
import plistlib
import sys


def write(folder, name, entries):
    with open(os.path.join(folder, name), "wb") as f:
        plistlib.dump({"ROOT": entries}, f, fmt=plistlib.FMT_XML)


def curve(*keys):
    """A curve's "points": "{time,value}" and "{in,out}" per key."""
    points = []
    for time, value in keys:
        points += ["{%.3f,%.3f}" % (time, value), "{%.3f,%.3f}" % (value, value)]
    return {"points": points, "preset": "4"}


def button(i):
    """A QXModelObjectButton entry of 22 keys, with a value of every attribute kind the class has."""
    return {
        "className": "QXModelObjectButton",
        "id": str(1000 + i),
        "zDepth": str(i % 40),
        "Name": {"value": "Button %d \u00e9 & <%d>" % (i, i % 7)},
        "Position": {"value": "{%d.500,-%d.250}" % (i % 2000, i % 700),
                     "animationsX": [{"state": "1", "animation": curve((0, 0), (1, 40), (2, 0))}]},
        "Rotation": {"value": "%f" % ((i % 360) * 1.5),
                     "animations": [{"state": "1", "animation": curve((0, 0), (1, 90))}]},
        "Scale": {"value": "{1.250,0.750}", "variableValue": "{0.100,0.100}"},
        "Hidden": {"value": "1", "visible": "0",
                   "animations": [{"state": "0", "animation": curve((0, 0), (1, 1))}]},
        "Locked": {"value": "0", "visible": "0"},
        "Opacity": {"value": "0.800000", "variableValue": "0.100000", "useDefault": "0"},
        "Image": {"visible": "1"},
        "Autohide": {"value": "%f" % (i % 5), "isEmpty": "0"},
        "Stick To Edge": {"value": "0"},
        "Image Selected": {"visible": "1"},
        "Action": {"selectedStringValue": ["kPauseButton", "kBackButton", "kRestartButton"][i % 3]},
        "Back To": {"selectedStringValue": str(i % 11), "visible": "0"},
        "Back To World": {"selectedStringValue": "", "visible": "0"},
        "Click Sound": {"visible": "1"},
        "Release Sound": {"visible": "1"},
        "Block Touch": {"value": str(i % 2)},
        "Keyboard Key": {"value": str(65 + i % 26)},
        "Touch Emulation": {"value": "%f" % ((i % 3) - 1.0), "visible": "0", "useDefault": "0"},
    }


def main():
    if sys.argv[1] == "--buttons":
        count, path = int(sys.argv[2]), sys.argv[3]
        with open(path, "wb") as f:
            plistlib.dump({"ROOT": [button(i) for i in range(count)]}, f, fmt=plistlib.FMT_XML)
        return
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
