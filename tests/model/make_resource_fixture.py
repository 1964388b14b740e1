#!/usr/bin/env python3
"""Writes a data folder of resource models with Python's plistlib, an independent plist writer.

Usage: make_resource_fixture.py FOLDER

Ids: scene 7, sprites 10-13, containers 20-21, objects 30-34, animation 40, atlas 50, font 60,
sounds 61-62, linkers 70-71, sections 80-82 (80 and 82 in scene 7), screens 90-91, buttons 95-96,
nodes 100-102, assets 110-111 with their collision shapes, placed assets 112-113.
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
    # Screens: the loading screen under its old key, a menu with music and a flow button, and a
    # scene whose stored deletion threshold moves into a component.
    write(folder, "QXModelScreen.0.attributes.xml", [
        {"className": "QXModelScreen", "id": "90", "key": "QXPScreenLoading", "openFrames": "20",
         "loopIdleAnimation": "0"},
        {"className": "QXModelScreen", "id": "91", "key": "Menu", "closeFrames": "15"},
    ])
    write(folder, "QXModelScreen.0.connections.xml", [
        {"id": "90", "children": []},
        {"id": "91", "children": ids(95, 96), "Music": {"value": "61"}},
    ])
    write(folder, "QXModelScreenScene.0.attributes.xml", [
        {"className": "QXModelScreenScene", "id": "7", "key": "World 1",
         "objectFrameRect": "{{10.0000,20.0000},{300.0000,400.0000}}", "objectFrameEdgeState_2": "1",
         "Gravity": {"value": "{0.000,-20.000}"}, "Back Deletion Threshold": {"value": "250.000000"}},
    ])
    write(folder, "QXModelScreenScene.0.connections.xml", [
        {"id": "7", "children": ids(30)},
    ])
    write(folder, "QXModelObjectButton.0.attributes.xml", [
        {"className": "QXModelObjectButton", "id": "95", "Name": {"value": "Play"}},
        {"className": "QXModelObjectButton", "id": "96", "Name": {"value": "Options"}},
    ])
    # The start node leads to the menu; the menu's recorded "Play" leads to the scene, whose "UI"
    # leads back to the menu. "Options" has no recorded side: the node adds one without a link.
    write(folder, "QXNodeUIStart.0.attributes.xml", [
        {"className": "QXNodeUIStart", "id": "100", "Position": {"value": "{0.000,0.000}"}},
    ])
    write(folder, "QXNodeUIStart.0.connections.xml", [
        {"id": "100", "modelId": "90", "attributesCount": "4",
         "Load": {"connectedModelId": "101", "attributeName": "Load", "isAction": "true"}},
    ])
    write(folder, "QXNodeUI.0.attributes.xml", [
        {"className": "QXNodeUI", "id": "101", "Name": {"value": "Menu"}},
    ])
    write(folder, "QXNodeUI.0.connections.xml", [
        {"id": "101", "modelId": "91", "attributesCount": "4",
         "Play": {"connectedModelId": "102", "attributeName": "Load", "isAction": "true"}},
    ])
    write(folder, "QXNodeScene.0.attributes.xml", [
        {"className": "QXNodeScene", "id": "102"},
    ])
    write(folder, "QXNodeScene.0.connections.xml", [
        {"id": "102", "modelId": "7", "attributesCount": "4",
         "UI": {"connectedModelId": "101", "attributeName": "Load", "isAction": "true"}},
    ])
    # Collision shapes live in their asset's "Collision Shape" value dictionary.
    write(folder, "QXModelAssetObstacle.0.attributes.xml", [
        {"className": "QXModelAssetObstacle", "id": "110", "Collision Shape": {
            "shapeType": "1", "className": "QXModelPolygon",
            "points": ["{-10.000000,-10.000000}", "{10.000000,-10.000000}", "{10.000000,10.000000}"],
            "oneWayCollisionVector": "{0.000000,1.000000}"}},
        {"className": "QXModelAssetObstacle", "id": "111", "Collision Shape": {
            "shapeType": "2", "className": "QXModelCircle",
            "points": ["{10.000000,0.000000}", "{40.000000,0.000000}"]}},
    ])
    write(folder, "QXModelObjectAssetUnit.0.attributes.xml", [
        {"className": "QXModelObjectAssetUnit", "id": "112", "Scale": {"value": "{2.000,2.000}"}},
        {"className": "QXModelObjectAssetUnit", "id": "113"},
    ])
    write(folder, "QXModelObjectAssetUnit.0.connections.xml", [
        {"id": "112", "Asset": {"value": "110"}},
        {"id": "113", "Asset": {"value": "111"}},
    ])


if __name__ == "__main__":
    main()
