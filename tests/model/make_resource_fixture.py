#!/usr/bin/env python3
"""Writes a data folder of resource models with Python's plistlib, an independent plist writer.

Usage: make_resource_fixture.py FOLDER

Ids: sprites 10-13, containers 20-21, objects 30-34, animation 40, atlas 50, font 60, sound 61,
linkers 70-71, sections 80-82.
"""
import os
import plistlib
import sys


def write(folder, name, entries):
    with open(os.path.join(folder, name), "wb") as f:
        plistlib.dump({"ROOT": entries}, f, fmt=plistlib.FMT_XML)


def ids(*values):
    return [str(v) for v in values]


def main():
    folder = sys.argv[1]
    os.makedirs(folder, exist_ok=True)
    write(folder, "QXModelSprite.0.attributes.xml", [
        {"className": "QXModelSprite", "id": "10", "pos": "{0.00,0.00}", "size": "{100.00,100.00}",
         "sourceSize": "{104.00,100.00}", "offset": "{2.00,0.00}", "sourceRect": "{{0,0},{100,100}}"},
        {"className": "QXModelSprite", "id": "11", "size": "{100.00,50.00}", "sourceSize": "{100.00,50.00}"},
        {"className": "QXModelSprite", "id": "12", "size": "{200.00,60.00}", "sourceSize": "{200.00,60.00}"},
        {"className": "QXModelSprite", "id": "13", "size": "{10.00,10.00}"},
    ])
    write(folder, "QXModelSpriteContainer.0.attributes.xml", [
        {"className": "QXModelSpriteContainer", "id": "20", "duration": "0.000000", "animationSpeed": "0.000000",
         "Name": {"value": "walk"}, "Hue": {"value": "0.500000"}},
        {"className": "QXModelSpriteContainer", "id": "21", "duration": "2.000000", "animationSpeed": "-1.000000"},
    ])
    write(folder, "QXModelSpriteContainer.0.connections.xml", [
        {"id": "20", "sprites": ids(10, 11, 12)},
        # A sound id and an unknown id among the sprites are left out.
        {"id": "21", "sprites": ids(13, 61, 999)},
    ])
    write(folder, "QXModelObject.0.attributes.xml", [
        {"className": "QXModelObject", "id": "30", "zDepth": "3", "Position": {"value": "{100.000,50.000}"}},
        {"className": "QXModelObject", "id": "31", "zDepth": "1"},
        {"className": "QXModelObject", "id": "32", "Scale": {"value": "{2.000,2.000}"}},
        {"className": "QXModelObject", "id": "33"},
        {"className": "QXModelObject", "id": "34", "Hidden": {"value": "1"}},
    ])
    write(folder, "QXModelAnimation.0.attributes.xml", [
        {"className": "QXModelAnimation", "id": "40", "duration": "1.500000", "looped": "0"},
    ])
    write(folder, "QXModelAnimation.0.connections.xml", [
        {"id": "40", "children": ids(30, 31, 20)},
    ])
    write(folder, "QXModelAtlas.0.attributes.xml", [
        {"className": "QXModelAtlas", "id": "50", "width": {"value": "256.000000"},
         "height": {"value": "256.000000"}, "padding": {"value": "2.000000"}},
    ])
    write(folder, "QXModelAtlas.0.connections.xml", [
        {"id": "50", "sprites": ids(10, 11, 12, 30)},
    ])
    write(folder, "QXModelFont.0.attributes.xml", [
        {"className": "QXModelFont", "id": "60", "Font size": {"value": "32.000000"},
         "Main Color": {"r": "255.000000", "g": "0.000000", "b": "0.000000", "a": "255.000000"}},
    ])
    write(folder, "QXModelSound.0.attributes.xml", [
        {"className": "QXModelSound", "id": "61", "fileFormat": "ogg"},
        {"className": "QXModelSound", "id": "62", "fileFormat": "../../etc/passwd"},
    ])
    write(folder, "QXModelLinker.0.attributes.xml", [
        {"className": "QXModelLinker", "id": "70", "Speed": {"value": "1.500000"}},
        {"className": "QXModelLinker", "id": "71"},
    ])
    write(folder, "QXModelLinker.0.connections.xml", [
        {"id": "70", "objectA": "32", "objectB": "33"},
        # objectB names a sprite: not an object, so it stays empty.
        {"id": "71", "objectA": "33", "objectB": "10"},
    ])
    write(folder, "QXModelLevelSection.0.attributes.xml", [
        {"className": "QXModelLevelSection", "id": "80", "parentScreenId": "7", "initSection": "1",
         "Width": {"value": "1136.000000"}},
        {"className": "QXModelLevelSection", "id": "81", "parentScreenId": "8"},
        {"className": "QXModelLevelSection", "id": "82", "parentScreenId": "7", "muted": "1"},
    ])
    write(folder, "QXModelLevelSection.0.connections.xml", [
        {"id": "80", "children": ids(32, 33, 61), "childLinkers": ids(70, 71, 32)},
        {"id": "81", "children": "32"},
        {"id": "82", "children": ids(34)},
    ])


if __name__ == "__main__":
    main()
